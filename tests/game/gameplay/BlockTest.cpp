#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/Block.h"

namespace game {
namespace {

using engine::Vector3;

// The hop's launch velocity: horizontal speed covers the distance in the given time; vertical speed
// climbs the height difference and cancels gravity's pull over that time.
TEST(Block, CalculateVelocityReachesTheTargetInTheGivenTimeUnderGravity) {
    engine::Engine engine;
    engine::physics::PhysicsWorld::Install(engine);
    struct Case {
        Vector3 origin;
        Vector3 target;
        float time;
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 0.5f, 4}, 1.3f},
        {{1, 1, 2}, {-2, 0.5f, 6}, 1.3f},
        {{0, 0.5f, 0}, {0, 2.5f, 0}, 1.0f},  // straight up: no horizontal direction
        {{2, 0.5f, 3}, {2, 0.5f, 3}, 1.3f},
    };
    const float g = engine::physics::PhysicsWorld::Get().Gravity().y;
    for (const Case& c : cases) {
        Vector3 v = Block::CalculateVelocity(c.target, c.origin, c.time);
        Vector3 landed = c.origin + v * c.time + Vector3{0.0f, 0.5f * g * c.time * c.time, 0.0f};
        EXPECT_NEAR(landed.x, c.target.x, 1e-4f);
        EXPECT_NEAR(landed.y, c.target.y, 1e-4f);
        EXPECT_NEAR(landed.z, c.target.z, 1e-4f);
    }
}

}  // namespace
}  // namespace game
