/*
 * Checks the small helpers the game builds on: list shuffles and random picks, array and number
 * utilities, vector and layer maths, screen projection, a cube mesh, guarded and delayed
 * callbacks, and searches through the scene tree. Random results are made exact by scripting the
 * engine's integer source, which also records the ranges asked for. Tests that need a camera, a
 * task or scene objects build an Engine of their own and drive time by stepping it by hand. The
 * tree tests share one fixture whose creation order decides the order of the expected results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/task/TaskScheduler.h"
#include "game/foundation/ActionExtension.h"
#include "game/foundation/IListExtensions.h"
#include "game/foundation/LayerMaskExtensions.h"
#include "game/foundation/QuaternionExtensions.h"
#include "game/foundation/SceneObjectExtensions.h"
#include "game/foundation/TranformExtensions.h"
#include "game/foundation/Utility.h"
#include "game/foundation/VectorExtensions.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector3;

// Scripts the engine's integer draws and records the ranges asked for.
class ScriptedRandom : public ::testing::Test {
protected:
    // The picker is copied into the source, but the source also holds this fixture's address in
    // order to record each range. Calling Script again replaces the picker and leaves the recorded
    // ranges in place.
    void Script(std::function<int(int, int)> pick) {
        engine::Random::SetIntSource([this, pick](int lo, int hi) {
            ranges.emplace_back(lo, hi);
            return pick(lo, hi);
        });
    }
    // The random source outlives the fixture, so it must be cleared here; otherwise a later draw
    // would write into a destroyed vector.
    void TearDown() override { engine::Random::SetIntSource({}); }

    std::vector<std::pair<int, int>> ranges;
};

using Ranges = std::vector<std::pair<int, int>>;

// The two shuffles walk in opposite directions and so ask for different ranges. From the back,
// drawing the lowest index, abcd goes dbca, cbda, bcda. From the front, drawing the highest, it
// goes dbca, dacb, dabc.
TEST_F(ScriptedRandom, ShuffleFromTheBackAndShuffleListFromTheFront) {
    Script([](int lo, int) { return lo; });
    std::vector<char> back = {'a', 'b', 'c', 'd'};
    IListExtensions::Shuffle(back);
    EXPECT_EQ(back, (std::vector<char>{'b', 'c', 'd', 'a'}));
    EXPECT_EQ(ranges, (Ranges{{0, 4}, {0, 3}, {0, 2}}));

    ranges.clear();
    // The upper bound is exclusive, so hi - 1 is the largest index that may be drawn.
    Script([](int, int hi) { return hi - 1; });
    std::vector<char> front = {'a', 'b', 'c', 'd'};
    Utility::ShuffleList(front);
    EXPECT_EQ(front, (std::vector<char>{'d', 'a', 'b', 'c'}));
    EXPECT_EQ(ranges, (Ranges{{0, 4}, {1, 4}, {2, 4}}));
}

// A list of fewer than two has nothing to swap. Drawing nothing also matters, because a needless
// draw would shift every later number of the same source.
TEST_F(ScriptedRandom, ShortListsStayAndDrawNothing) {
    Script([](int lo, int) { return lo; });
    std::vector<int> one = {7};
    std::vector<int> none;
    IListExtensions::Shuffle(one);
    Utility::ShuffleList(one);
    IListExtensions::Shuffle(none);
    Utility::ShuffleList(none);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_TRUE(ranges.empty());
}

// Both calls draw from the full list of three, which shows that RandomItem leaves the list as it
// was. RemoveRandom takes "b" out and closes the gap without reordering the rest.
TEST_F(ScriptedRandom, RandomItemAndRemoveRandom) {
    Script([](int, int) { return 1; });
    std::vector<std::string> list = {"a", "b", "c"};
    EXPECT_EQ(IListExtensions::RandomItem(list), "b");
    EXPECT_EQ(IListExtensions::RemoveRandom(list), "b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ranges, (Ranges{{0, 3}, {0, 3}}));

    std::vector<std::string> empty;
    // Turns the outcome of a call into text so both errors can be compared in one line. Only
    // out_of_range is caught; another exception type would pass through and fail the test.
    auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::out_of_range& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { IListExtensions::RandomItem(empty); }), "Cannot select a random item from an empty list");
    EXPECT_EQ(message([&] { IListExtensions::RemoveRandom(empty); }), "Cannot remove a random item from an empty list");
}

TEST(UtilityTest, ResizeCompareAndLookUp) {
    const std::vector<int> source = {1, 2, 3};
    // Resizing returns a new vector and leaves the source alone, which is why the same source
    // serves all three calls. A smaller size cuts the end off, a larger one fills up with the
    // given value.
    EXPECT_EQ(Utility::ResizeArray(source, 2, 9), (std::vector<int>{1, 2}));
    EXPECT_EQ(Utility::ResizeArray(source, 5, 9), (std::vector<int>{1, 2, 3, 9, 9}));
    EXPECT_TRUE(Utility::ResizeArray(source, 0, 9).empty());

    const std::vector<int> same = {1, 2, 3};
    const std::vector<int> other = {1, 2, 4};
    const std::vector<int> shorter = {1, 2};
    const std::vector<int> empty1;
    const std::vector<int> empty2;
    // Comparison is by length and content, not by address. A null array equals nothing, not even
    // another null, while two empty arrays are equal.
    EXPECT_TRUE(Utility::CompareArray(&source, &same));
    EXPECT_FALSE(Utility::CompareArray(&source, &other));
    EXPECT_FALSE(Utility::CompareArray(&source, &shorter));
    EXPECT_FALSE(Utility::CompareArray<int>(&source, nullptr));
    EXPECT_FALSE(Utility::CompareArray<int>(nullptr, nullptr));
    EXPECT_TRUE(Utility::CompareArray(&empty1, &empty2));

    const std::map<std::string, int> map = {{"coins", 5}};
    EXPECT_EQ(Utility::GetValueOrDefault(map, std::string("coins"), 0), 5);
    EXPECT_EQ(Utility::GetValueOrDefault(map, std::string("gems"), -1), -1);
}

TEST(UtilityTest, NumbersAndAngles) {
    struct Rounding {
        float value;
        int fractNum;
        float result;
    };
    // A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. A negative digit count
    // rounds to the left of the point: with -1, 17 becomes 1.7, then 2, then 20.
    const Rounding rounding[] = {
        {2.5f, 0, 2.0f}, {3.5f, 0, 4.0f}, {-2.5f, 0, -2.0f}, {1.2345f, 2, 1.23f}, {1.0f / 3.0f, 3, 0.333f}, {17.0f, -1, 20.0f},
    };
    for (const Rounding& r : rounding) {
        EXPECT_FLOAT_EQ(Utility::NormalizeFloat(r.value, r.fractNum), r.result) << r.value << " to " << r.fractNum;
    }
    EXPECT_FLOAT_EQ(Utility::Lerp(0.0f, 10.0f, 2.0f), 20.0f);  // not clamped

    struct Angle {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    // The size is the angle between the directions, whatever their lengths, and the sign is that
    // of the y component of from x to. From z to x the cross product is (0, 1, 0), so +90; the
    // reverse gives -90. A zero vector has no direction and yields 0.
    const Angle angles[] = {
        {{1, 0, 0}, {3, 0, 0}, 0.0f},
        {{1, 0, 0}, {-2, 0, 0}, 180.0f},
        {{0, 0, 1}, {1, 0, 0}, 90.0f},
        {{1, 0, 0}, {0, 0, 1}, -90.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 1, 0}, 90.0f},  // about a horizontal axis: up . cross is 0, so positive
    };
    for (const Angle& a : angles) {
        EXPECT_NEAR(Utility::AngleInDeg(a.from, a.to), a.degrees, 1e-3f)
            << "(" << a.from.x << "," << a.from.y << "," << a.from.z << ") to (" << a.to.x << "," << a.to.y << ","
            << a.to.z << ")";
    }
}

TEST(UtilityTest, VectorsRotationsAndLayers) {
    // The point is projected onto the axis through the origin: (2, 0, 0) is first scaled to length
    // 1, and the dot product with the point is 3. If it is declared normalised, its length counts
    // twice: the dot product 6 times 2 gives 12.
    EXPECT_EQ(VectorExtensions::NearestPointOnAxis({2, 0, 0}, {3, 4, 5}), Vector3(3, 0, 0));
    // Already "normalised" directions are taken as they are.
    EXPECT_EQ(VectorExtensions::NearestPointOnAxis({2, 0, 0}, {3, 4, 5}, true), Vector3(12, 0, 0));
    // This axis is too short to be normalised and is treated as zero, so the answer is the origin.
    EXPECT_EQ(VectorExtensions::NearestPointOnAxis({0, 0, 1e-6f}, {3, 4, 5}), Vector3(0, 0, 0));
    // The last argument is a point on the line. The offset from it is (2, 4, 4), of which the
    // upward axis keeps 4, giving (1, 0, 1) + (0, 4, 0).
    EXPECT_EQ(VectorExtensions::NearestPointOnLine({0, 5, 0}, {3, 4, 5}, {1, 0, 1}), Vector3(1, 4, 1));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(VectorExtensions::IsValid({1, -2, 3}));
    EXPECT_FALSE(VectorExtensions::IsValid({1, nan, 3}));
    EXPECT_FALSE(VectorExtensions::IsValid({1, 2, -inf}));
    EXPECT_TRUE(QuaternionExtensions::IsValid(engine::Quaternion::Identity()));
    EXPECT_FALSE(QuaternionExtensions::IsValid({0, 0, 0, nan}));

    // The mask is 1 shifted by the layer number, of which only the low five bits count: 33 acts as
    // 1 and -1 as 31. Layer 31 sets the sign bit, so its mask is the smallest int and not a
    // positive number.
    EXPECT_EQ(LayerMaskExtensions::GetRaycastValue(0), 1);
    EXPECT_EQ(LayerMaskExtensions::GetRaycastValue(5), 32);
    EXPECT_EQ(LayerMaskExtensions::GetRaycastValue(31), std::numeric_limits<int>::min());
    EXPECT_EQ(LayerMaskExtensions::GetRaycastValue(33), 2);
    EXPECT_EQ(LayerMaskExtensions::GetRaycastValue(-1), std::numeric_limits<int>::min());
}

TEST(UtilityTest, ProjectedScreenPointOfAPointBehindTheCameraStaysOnItsSide) {
    engine::Engine e;
    engine::Camera* camera = e.GetWorld().CreateObject("Camera")->AddComponent<engine::Camera>();
    const Vector3 ahead = Utility::WorldToScreenPointProjected(*camera, {0, 0, 10});
    // A point in front of the camera needs no correction and must match the camera's own
    // projection exactly.
    EXPECT_EQ(ahead, camera->WorldToScreenPoint({0, 0, 10}));

    // Behind and to the right: moved to 0.1 in front, so it lands right of centre, not mirrored left.
    const Vector3 behind = Utility::WorldToScreenPointProjected(*camera, {1, 0, -10});
    EXPECT_NEAR(behind.z, 0.1f, 1e-4f);
    EXPECT_GT(behind.x, ahead.x);
    // The plain projection puts the same point on the left, which shows that the helper really
    // makes a difference here.
    EXPECT_LT(camera->WorldToScreenPoint({1, 0, -10}).x, ahead.x);
}

// Corners cannot be shared between faces, because each face needs its own normal and texture
// coordinates: 6 x 4 = 24 vertices, and 6 faces x 2 triangles x 3 = 36 indices.
TEST(UtilityTest, CreateCubeBuildsFourOutwardVerticesPerFace) {
    const Vector3 size{2, 4, 6};
    const Vector3 half = size * 0.5f;
    const Mesh mesh = Utility::CreateCube(size, true);
    ASSERT_EQ(mesh.vertices.size(), 24u);
    ASSERT_EQ(mesh.normals.size(), 24u);
    ASSERT_EQ(mesh.uvs.size(), 24u);
    ASSERT_EQ(mesh.indices.size(), 36u);

    // The order is part of the check: vertices 0 to 3 belong to the bottom, 4 to 7 to the -x side,
    // and so on up to the top. Within each face the four texture corners come in the same
    // sequence.
    const Vector3 faceNormals[] = {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    const engine::Vector2 uvs[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int face = 0; face < 6; ++face) {
        const Vector3 n = faceNormals[face];
        std::set<std::vector<float>> corners;
        for (int i = 0; i < 4; ++i) {
            const std::size_t v = static_cast<std::size_t>(face * 4 + i);
            const Vector3 p = mesh.vertices[v];
            EXPECT_EQ(mesh.normals[v], n) << "face " << face;
            EXPECT_EQ(mesh.uvs[v], uvs[i]) << "face " << face;
            EXPECT_FLOAT_EQ(std::fabs(p.x), half.x);
            EXPECT_FLOAT_EQ(std::fabs(p.y), half.y);
            EXPECT_FLOAT_EQ(std::fabs(p.z), half.z);
            // The checks on absolute values accept either side of the cube; this one fixes the
            // side. For the -x face both products are 1 only if p.x is -1.
            EXPECT_FLOAT_EQ(Vector3::Dot(p, n), Vector3::Dot(Vector3::Scale(half, n), n)) << "face " << face;
            // Equal corners collapse in the set, so a size of 4 proves that no vertex of the face
            // is repeated.
            corners.insert({p.x, p.y, p.z});
        }
        EXPECT_EQ(corners.size(), 4u) << "face " << face;
    }
    for (std::size_t t = 0; t < 36; t += 3) {
        const auto a = static_cast<std::size_t>(mesh.indices[t]);
        const auto b = static_cast<std::size_t>(mesh.indices[t + 1]);
        const auto c = static_cast<std::size_t>(mesh.indices[t + 2]);
        // Dividing a vertex number by 4 gives its face, and six indices make up one face. At t = 6
        // all three vertices must therefore lie in 4 to 7.
        EXPECT_EQ(a / 4, t / 6);  // two triangles per face, in face order
        EXPECT_EQ(b / 4, t / 6);
        EXPECT_EQ(c / 4, t / 6);
        // The cross product of two edges depends on the order of the corners. It must point the
        // same way as the stored normal, or the triangle would face into the cube.
        const Vector3 facing =
            Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        EXPECT_GT(Vector3::Dot(facing, mesh.normals[a]), 0.0f) << "triangle " << t / 3;
    }
}

// An empty std::function would throw when called, so Execute must skip it. The two that are set
// add 1 and 5.
TEST(UtilityTest, GuardedCallsRunOnlySetActions) {
    int calls = 0;
    ActionExtension::Execute(std::function<void()>());
    ActionExtension::Execute(std::function<void()>([&] { ++calls; }));
    ActionExtension::Execute(std::function<void(int)>(), 5);
    ActionExtension::Execute(std::function<void(int)>([&](int n) { calls += n; }), 5);
    EXPECT_EQ(calls, 6);
}

TEST(UtilityTest, DelayedCallWaitsGameTimeAndStandsStillAtTimeScaleZero) {
    engine::Engine e;
    // The scheduler has to be in place before StartTask is used, and it advances only as the
    // engine steps.
    engine::TaskScheduler::Install(e);
    engine::Component* owner = e.GetWorld().CreateObject("Owner")->AddComponent<engine::Component>();
    constexpr double kFrame = 1.0 / 60.0;

    int calls = 0;
    engine::StartTask(owner, Utility::CRDelayFunction(0.5f, [&] { ++calls; }));
    engine::StartTask(owner, Utility::CRDelayFunction(0.1f, nullptr));  // no callback: just ends
    // Fourteen frames pass before time is stopped and fifteen after it resumes, so 29 count
    // towards the delay. The 120 frames in between last 2 s, four times the delay, and would
    // trigger the call if they counted.
    for (int frame = 1; frame < 15; ++frame) e.Step(kFrame);
    engine::Time::SetTimeScale(0.0f);
    for (int frame = 0; frame < 120; ++frame) e.Step(kFrame);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1.0f);
    for (int frame = 15; frame < 30; ++frame) e.Step(kFrame);
    EXPECT_EQ(calls, 0);
    e.Step(kFrame);  // the 30th frame of game time: 0.5 s
    EXPECT_EQ(calls, 1);
    // Both tasks must have ended by now, including the one without a callback.
    EXPECT_EQ(engine::TaskScheduler::Get().RunningCount(), 0u);
}

// root
//   A
//     A1
//     B
//   B2
//     Bx
//   Hidden (inactive)
//     Target
//     Item1, Item2 (inactive), Other, Item3
class TreeTest : public ::testing::Test {
protected:
    // The members below are built in the order they are declared, so the engine must come before
    // the objects and each parent before its children. Declaration order also sets sibling order,
    // which the searches depend on.
    SceneObject* Make(const char* name, SceneObject* parent) { return e.GetWorld().CreateObject(name, parent); }

    engine::Engine e;
    SceneObject* root = Make("root", nullptr);
    SceneObject* a = Make("A", root);
    SceneObject* a1 = Make("A1", a);
    SceneObject* b = Make("B", a);
    SceneObject* b2 = Make("B2", root);
    SceneObject* bx = Make("Bx", b2);
    SceneObject* hidden = Make("Hidden", root);
    SceneObject* target = Make("Target", hidden);
    SceneObject* item1 = Make("Item1", hidden);
    SceneObject* item2 = Make("Item2", hidden);
    SceneObject* other = Make("Other", hidden);
    SceneObject* item3 = Make("Item3", hidden);

    // Deactivating Hidden leaves its children's own flags set. Item2 is the only child switched
    // off itself, which lets the tests tell an object's own state from that of its branch.
    void SetUp() override {
        hidden->SetActive(false);
        item2->SetActive(false);
    }
};

TEST_F(TreeTest, DeepSearchesAreDepthFirstAndSkipTheParent) {
    const engine::Transform& top = root->GetTransform();
    EXPECT_EQ(TranformExtensions::FindDeepChild(top, "B"), &b->GetTransform());
    EXPECT_EQ(TranformExtensions::FindDeepChild(top, "Target"), &target->GetTransform());  // inactive branch too
    EXPECT_EQ(TranformExtensions::FindDeepChild(top, "root"), nullptr);
    EXPECT_EQ(TranformExtensions::FindDeepChild(top, "b"), nullptr);  // case-sensitive
    // Both B and B2 fit the prefix. B wins because the whole branch of A is searched before B2 is
    // reached.
    EXPECT_EQ(TranformExtensions::FindDeepChildWithStartName(top, "B"), &b->GetTransform());
    EXPECT_EQ(TranformExtensions::FindDeepChildWithStartName(top, "Zz"), nullptr);
    // B2 is taken whole: Bx below it is not searched.
    EXPECT_EQ(TranformExtensions::FindDeepChildsWithStartName(top, "B"), (std::vector<SceneObject*>{b, b2}));
}

TEST_F(TreeTest, SameDepthSiblingsAndChildCounts) {
    const engine::Transform& top = root->GetTransform();
    // All matches come from one parent, here Hidden. The flag looks at each child's own state, so
    // Item1 and Item3 pass although their parent is inactive, and Item2 does not.
    EXPECT_EQ(TranformExtensions::FindChildsSameDeep(top, "Item", true), (std::vector<SceneObject*>{item1, item3}));
    EXPECT_EQ(TranformExtensions::FindChildsSameDeep(top, "Item", false),
              (std::vector<SceneObject*>{item1, item2, item3}));
    EXPECT_TRUE(TranformExtensions::FindChildsSameDeep(top, "Nothing", false).empty());

    // Here true means that inactive children are included, unlike in the search above. Only direct
    // children count: A, B2 and Hidden make 3, or 2 without Hidden.
    EXPECT_EQ(TranformExtensions::GetChildCount(top, true), 3);
    EXPECT_EQ(TranformExtensions::GetChildCount(top, false), 2);
    EXPECT_EQ(TranformExtensions::GetChildCount(hidden->GetTransform(), false), 4);  // active themselves
}

// The starting object gets the layer as well, and inactive branches are not passed over. The name
// in the message tells which object was missed.
TEST_F(TreeTest, SetLayerRecursivelyReachesEveryDescendant) {
    SceneObjectExtensions::SetLayerRecursively(*root, 8);
    for (SceneObject* o : {root, a, a1, b, b2, bx, hidden, target, item1, item2, other, item3}) {
        EXPECT_EQ(o->Layer(), 8) << o->Name();
    }
}

}  // namespace
}  // namespace game
