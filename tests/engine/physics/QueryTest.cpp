// Box queries with layer masks, switched-off colliders, closest points.
#include "PhysicsFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
using engine::Collider;
using engine::Quaternion;
using engine::Vector3;

using Queries = PhysicsFixture;

TEST_F(Queries, OverlapBoxHonoursLayersAndSwitchedOffCollidersInCreationOrder) {
    world.SetGravity({0, 0, 0});
    auto* a = Cube("a", {0, 0.5f, 0});
    auto* b = Cube("b", {1.2f, 0.5f, 0});
    auto* far = Cube("far", {0, 0.5f, 10});
    auto* otherLayer = Cube("other", {-1.2f, 0.5f, 0});
    otherLayer->SetLayer(3);
    Frames(1);

    // Returns names in the order the query reports them, so the comparisons below check order as
    // well as membership.
    auto names = [&](std::uint32_t mask) {
        std::vector<std::string> out;
        for (Collider* c : world.OverlapBox({0, 0.5f, 0}, {2.5f, 2.0f, 1.5f}, Quaternion::Identity(), mask))
            out.push_back(c->GetSceneObject().Name());
        return out;
    };
    // Bit n of the mask selects layer n. The cubes left alone are on layer 0, and "other" appears
    // once bit 3 is added. "far" stays out of both results because it is 10 units away along z.
    EXPECT_EQ(names(1u << 0), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names((1u << 0) | (1u << 3)), (std::vector<std::string>{"a", "b", "other"}));

    // No frame runs between these changes and the queries, so switching a collider or its object
    // off must count at the next query, not at the next step.
    b->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(names(1u << 0), (std::vector<std::string>{"a"}));
    b->GetComponent<Collider>()->SetEnabled(true);
    a->SetActive(false);
    EXPECT_EQ(names(1u << 0), (std::vector<std::string>{"b"}));
    (void)far;
}

TEST_F(Queries, ClosestPointIsExactOnFacesEdgesAndCorners) {
    auto* box = StaticBox("box", {0, 0, 0}, {2, 2, 2});
    // The box is turned after its collider was added and no step follows, so ClosestPoint has to
    // use the current transform.
    box->GetTransform().SetEulerAngles({0, 45, 0});
    auto* c = box->GetComponent<Collider>();
    // Half the diagonal of the 2 by 2 footprint: after the 45 degree turn a vertical edge lies on
    // the x axis at about 1.414, where a face at x = 1 was before.
    const float h = std::sqrt(2.0f);
    struct Case {
        Vector3 point, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          // inside: itself
        {{0, 5, 0}, {0, 1, 0}},          // above the top face
        {{5, 0, 0}, {h, 0, 0}},          // toward a vertical edge of the turned box
        {{5, 5, 0}, {h, 1, 0}},          // a corner
    };
    for (const Case& k : cases) {
        Vector3 p = c->ClosestPoint(k.point);
        EXPECT_NEAR(p.x, k.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, k.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, k.expected.z, 1e-4f);
    }
}
}  // namespace
