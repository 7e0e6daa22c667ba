// Bodies: gravity, one-step forces, freezing, and no tunnelling at shot speeds.
#include "PhysicsFixture.h"

namespace {
using engine::ForceMode;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

using Bodies = PhysicsFixture;

// The world's default gravity stays on here. Velocity is updated before position, so step k falls
// k * g / 3600; 60 steps add up to g * 1830 / 3600, about 4.987 for g = 9.81.
TEST_F(Bodies, OneSecondOfFreeFallMatchesTheIntegrator) {
    auto* cube = Cube("cube", {0, 10, 0});
    Frames(60);
    // Semi-implicit Euler at 60 Hz drops 4.987 in a second, not the textbook 4.905.
    EXPECT_NEAR(cube->GetTransform().Position().y, 10.0f - 4.987f, 0.01f);
    EXPECT_EQ(world.StepCount(), 60);
}

TEST_F(Bodies, ContinuousForceActsForExactlyOneStep) {
    world.SetGravity({0, 0, 0});
    auto* cube = Cube("cube", {0, 0, 0});
    auto* body = cube->GetComponent<Rigidbody>();
    body->SetMass(2.0f);
    body->AddForce({0, 0, 120.0f}, ForceMode::Force);
    // Three frames instead of one, because a force that stayed applied would show up as a velocity
    // of 3.
    Frames(3);
    // dv = F / m * dt = 120 / 2 / 60 = 1, once.
    EXPECT_NEAR(body->Velocity().z, 1.0f, 1e-4f);
}

TEST_F(Bodies, FrozenBodyHoldsAgainstAHitAndMovesAgainWhenFreed) {
    world.SetGravity({0, 0, 0});
    auto* target = Cube("target", {0, 0.5f, 5});
    auto* targetBody = target->GetComponent<Rigidbody>();
    targetBody->SetConstraints(RigidbodyConstraints::FreezeAll);
    auto* shot = Cube("shot", {0, 0.5f, 0});
    // Unhindered, 30 units/s for half a second would carry the shot to z = 15. Two unit cubes
    // touch when their centres are 1 apart, so it has to stop near z = 4; the limit of 4.01 leaves
    // 0.01 for overlap.
    shot->GetComponent<Rigidbody>()->SetVelocity({0, 0, 30});
    Frames(30);
    EXPECT_NEAR(target->GetTransform().Position().z, 5.0f, 1e-4f);
    EXPECT_LT(shot->GetTransform().Position().z, 4.01f);

    targetBody->SetConstraints(RigidbodyConstraints::None);
    targetBody->SetVelocity({0, 0, 1});
    Frames(60);
    EXPECT_GT(target->GetTransform().Position().z, 5.5f);
}

TEST_F(Bodies, FastCubesNeverPassThroughAThinWall) {
    world.SetGravity({0, 0, 0});
    StaticBox("wall", {0, 0.5f, 9.0f}, {10, 4, 0.05f});
    // At 60 Hz these speeds cover 0.5 to 4 units per step, ten to eighty times the wall's
    // thickness of 0.05.
    for (float speed : {30.0f, 60.0f, 120.0f, 240.0f}) {
        SCOPED_TRACE(speed);
        auto* cube = Cube("shot", {0, 0.5f, 0});
        cube->GetComponent<Rigidbody>()->SetVelocity({0, 0, speed});
        Frames(60);
        EXPECT_LT(cube->GetTransform().Position().z, 9.0f);
        engine::Destroy(cube);
        Frames(1);
    }
}

TEST_F(Bodies, MovingAFrozenBodyByHandTeleportsIt) {
    auto* cube = Cube("cube", {0, 0.5f, -3});
    cube->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    // Gravity is on, so the y check below also shows that the freeze holds after the move.
    Frames(2);
    cube->GetTransform().SetPosition({1.5f, 0.5f, -3});
    Frames(2);
    EXPECT_NEAR(cube->GetTransform().Position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(cube->GetTransform().Position().y, 0.5f, 1e-5f);
}
}  // namespace
