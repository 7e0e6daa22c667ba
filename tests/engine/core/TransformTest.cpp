// World poses through parents, reparenting, Euler angles in degrees.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Quaternion.h"

namespace {
using engine::Engine;
using engine::Quaternion;
using engine::Vector3;

// The tolerance is absolute and applies to each component on its own.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Quaternion, EulerRoundTripsInDegrees) {
    // The comparison is between numbers, not rotations, so the angles stay within 0 to 360: -5
    // would be the same turn as 355 and still fail. The largest x is 80, since at 90 the y and z
    // angles can no longer be told apart.
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 20, 30}, {80, 270, 355}, {0, 180, 0}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        ExpectNear(Quaternion::FromEuler(e).Euler(), e, 2e-3f);
    }
}

TEST(Quaternion, RotatesAboutZThenXThenY) {
    // 90 about y turns +z into +x; 90 about x turns +z into -y.
    ExpectNear(Quaternion::FromEuler({0, 90, 0}) * Vector3::Forward(), {1, 0, 0});
    ExpectNear(Quaternion::FromEuler({90, 0, 0}) * Vector3::Forward(), {0, -1, 0});
    Quaternion zxy = Quaternion::FromEuler({90, 90, 0});
    // The rightmost factor acts first. {1,2,3} turned about x gives {1,-3,2}, and then about y
    // gives {2,-3,-1}.
    Quaternion composed = Quaternion::AngleAxis(90, Vector3::Up()) * Quaternion::AngleAxis(90, Vector3::Right());
    ExpectNear(zxy * Vector3{1, 2, 3}, composed * Vector3{1, 2, 3});
}

TEST(Transform, WorldPoseComposesThroughParentsAndSurvivesReparenting) {
    Engine e;
    auto* parent = engine::CreateObject("parent");
    parent->GetTransform().SetLocalPosition({1, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* child = engine::CreateObject("child", parent);
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: {0,0,1} becomes {0,0,2}, turns into
    // {2,0,0} and moves to {3,0,0}.
    ExpectNear(child->GetTransform().Position(), {3, 0, 0});
    ExpectNear(child->GetTransform().InverseTransformPoint({3, 0, 0}), {0, 0, 0});

    // True keeps the world pose, so the child's local values take over the scale and rotation that
    // came from the parent.
    child->SetParent(nullptr, true);
    ExpectNear(child->GetTransform().Position(), {3, 0, 0});
    ExpectNear(child->GetTransform().LocalScale(), {2, 2, 2});
    ExpectNear(child->GetTransform().EulerAngles(), {0, 90, 0}, 1e-2f);

    // False keeps the local values instead, so the local position stays {3,0,0} under the new
    // parent.
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    ExpectNear(child->GetTransform().LocalPosition(), {3, 0, 0});
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1);
    EXPECT_EQ(parent->GetTransform().Find("child"), &child->GetTransform());
}

TEST(Transform, SiblingOrderCanBeChanged) {
    Engine e;
    auto* root = engine::CreateObject("root");
    auto* a = engine::CreateObject("a", root);
    auto* b = engine::CreateObject("b", root);
    auto* c = engine::CreateObject("c", root);
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(root->Children(), (std::vector<engine::SceneObject*>{b, c, a}));
    // Moving c to the front shifts b along and leaves a at index 2.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Children(), (std::vector<engine::SceneObject*>{c, b, a}));
    EXPECT_EQ(a->SiblingIndex(), 2);
}
}  // namespace
