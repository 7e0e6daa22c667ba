/*
 * Exercises a pool that hands out copies of a template and takes them back for reuse. A fixture
 * supplies an engine, two templates and a build counter for each, so a test can tell a reused copy
 * (counter unchanged) from a newly built one. The tests follow one copy out and back, then cover
 * the order of reuse, logged misuse, separate pools with bulk return, and copies destroyed outside
 * the pool. They read the outcome from each object's active flag and parent, the free and spawned
 * counts, and the captured log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/gameplay/GPoolManager.h"

namespace game {
namespace {

using engine::SceneObject;

// Only the test that destroys instances steps the engine; the others check results straight after
// the call.
constexpr double kFrame = 1.0 / 60.0;

// Calls a hook when its object is deactivated: an effect that reacts to going back to the pool.
class OnDisableHook : public engine::Component {
public:
    std::function<void()> hook;
    void OnDisable() override {
        // Calling an empty std::function throws, and the component already exists before its hook
        // is assigned.
        if (hook) hook();
    }
};

class GPoolManagerTest : public ::testing::Test {
protected:
    // The builder keeps the name pointer and a reference to the counter, so both must outlive the
    // template: callers pass string literals and fixture members.
    engine::Prefab* MakeTemplate(const char* name, int& builds) {
        templates.push_back(std::make_unique<engine::Prefab>(name, [name, &builds](engine::World& world) {
            ++builds;
            return world.CreateObject(name);
        }));
        return templates.back().get();
    }

    engine::Engine e;
    GPoolManager& pool = GPoolManager::I();
    int cubeBuilds = 0;
    int effectBuilds = 0;
    // Must be declared before cube and effect, whose initialisers push into it. Holding
    // unique_ptrs keeps the returned raw pointers valid when the vector grows.
    std::vector<std::unique_ptr<engine::Prefab>> templates;
    engine::Prefab* cube = MakeTemplate("Cube", cubeBuilds);
    engine::Prefab* effect = MakeTemplate("Effect", effectBuilds);
};

TEST_F(GPoolManagerTest, ReturnedInstanceIsParkedAndHandedOutAgain) {
    SceneObject* first = pool.Spawn(cube);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), nullptr);

    pool.Despawn(first);
    EXPECT_FALSE(first->ActiveSelf());
    // A parked copy hangs under the pool's own object; the next spawn has to undo both the
    // parenting and the deactivation.
    EXPECT_EQ(first->Parent(), &pool.GetSceneObject());

    SceneObject* again = pool.Spawn(cube);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), nullptr);
    // Two spawns with one build prove that the second came from the free list.
    EXPECT_EQ(cubeBuilds, 1);
    EXPECT_EQ(pool.Pools().size(), 1u);
}

TEST_F(GPoolManagerTest, FreeInstancesGoOutLastReturnedFirst) {
    SceneObject* a = pool.Spawn(cube);
    SceneObject* b = pool.Spawn(cube);
    SceneObject* holder = e.GetWorld().CreateObject("Holder");
    a->SetParent(holder);
    pool.Despawn(a);
    pool.Despawn(b);
    // b was returned after a, so it leaves first; both spawns reuse, which keeps the build count
    // at 2.
    EXPECT_EQ(pool.Spawn(cube), b);
    EXPECT_EQ(pool.Spawn(cube), a);
    EXPECT_EQ(a->Parent(), nullptr);  // detached from where it was used before
    EXPECT_EQ(cubeBuilds, 2);
}

TEST_F(GPoolManagerTest, DoubleDespawnLogsOnceAndLeavesThePoolIntact) {
    SceneObject* a = pool.Spawn(cube);
    engine::LogCapture log;
    pool.Despawn(a);
    pool.Despawn(a);
    // The first return is silent and the second no longer finds the copy among the spawned ones,
    // so one error is the whole log.
    EXPECT_EQ(log.Count("Unknown Despawn Object"), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(pool.Pools()[0].FreeCount(), 1u);
    EXPECT_EQ(pool.Pools()[0].SpawnedCount(), 0u);

    // One free copy, not two: the second spawn builds a new one.
    SceneObject* x = pool.Spawn(cube);
    SceneObject* y = pool.Spawn(cube);
    EXPECT_EQ(x, a);
    EXPECT_NE(y, a);
    EXPECT_EQ(cubeBuilds, 2);
}

TEST_F(GPoolManagerTest, MisuseIsLoggedAndIgnored) {
    SceneObject* stranger = e.GetWorld().CreateObject("Stranger");
    engine::LogCapture log;
    EXPECT_EQ(pool.Spawn(nullptr), nullptr);
    pool.Despawn(nullptr);
    pool.DespawnAll(nullptr);
    pool.Despawn(stranger);
    pool.DespawnAll(cube);  // no pool for it yet
    // In call order: the null template, the null object and null bulk return with the same text,
    // then the foreign object and the template without a pool, which also share a text.
    const std::vector<std::string> expected = {
        "Error Unable Spawn null Object", "Error Unable Despawn null Object", "Error Unable Despawn null Object",
        "Unknown Despawn Object",         "Unknown Despawn Object",
    };
    // Stops the test on a wrong count, so the loop below can't index past the captured lines.
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
        EXPECT_EQ(log.Lines()[i].level, engine::LogLevel::Error);
    }
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->Parent(), nullptr);
    // A rejected call must not leave an empty pool behind, not even DespawnAll with a valid
    // template.
    EXPECT_TRUE(pool.Pools().empty());
}

TEST_F(GPoolManagerTest, TwoTemplatesTwoPoolsAndDespawnAllReturnsOnlyOne) {
    SceneObject* c1 = pool.Spawn(cube);
    SceneObject* c2 = pool.Spawn(cube);
    SceneObject* fx = pool.Spawn(effect);
    ASSERT_EQ(pool.Pools().size(), 2u);
    // Pools are listed in the order in which their templates were first spawned.
    EXPECT_EQ(pool.Pools()[0].gameObject(), cube);
    EXPECT_EQ(pool.Pools()[1].gameObject(), effect);

    pool.DespawnAll(cube);
    EXPECT_FALSE(c1->ActiveSelf());
    EXPECT_FALSE(c2->ActiveSelf());
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_EQ(pool.Pools()[0].FreeCount(), 2u);
    EXPECT_EQ(pool.Pools()[1].SpawnedCount(), 1u);

    // Takes one of the two free cubes, so the full return meets a pool with both a free and a
    // spawned copy. Nothing new is built: 2 cubes + 1 effect = 3.
    pool.Spawn(cube);
    pool.DespawnEverything();
    for (SceneObject* o : {c1, c2, fx}) EXPECT_EQ(o->Parent(), &pool.GetSceneObject()) << o->Name();
    EXPECT_EQ(pool.Pools()[0].FreeCount(), 2u);
    EXPECT_EQ(pool.Pools()[1].FreeCount(), 1u);
    EXPECT_EQ(cubeBuilds + effectBuilds, 3);
}

TEST_F(GPoolManagerTest, AnInstanceMaySpawnANewKindWhileEverythingIsReturned) {
    // Returning the cube spawns the first effect ever, which adds a pool during the bulk return.
    SceneObject* c = pool.Spawn(cube);
    SceneObject* spawnedOnReturn = nullptr;
    c->AddComponent<OnDisableHook>()->hook = [&] {
        // Runs inside DespawnEverything, so the list of pools grows while it is being walked; the
        // walk must survive that growth. The check limits the hook to one spawn.
        if (!spawnedOnReturn) spawnedOnReturn = pool.Spawn(effect);
    };
    pool.DespawnEverything();
    ASSERT_NE(spawnedOnReturn, nullptr);
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_EQ(pool.Pools().size(), 2u);
    // The new pool was walked too, so its instance went back at once.
    EXPECT_FALSE(spawnedOnReturn->ActiveSelf());
}

TEST_F(GPoolManagerTest, InstancesDestroyedElsewhereDropOut) {
    SceneObject* parked = pool.Spawn(cube);
    SceneObject* inPlay = pool.Spawn(cube);
    pool.Despawn(parked);
    engine::Destroy(parked);
    engine::Destroy(inPlay);
    // Lets the destroys take effect before the pool is used again. One destroyed copy was free and
    // the other spawned, so both lists hold a dead entry to drop.
    e.Step(kFrame);

    engine::LogCapture log;
    pool.DespawnAll(cube);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(pool.Pools()[0].SpawnedCount(), 0u);
    EXPECT_NE(pool.Spawn(cube), nullptr);
    // Two builds came before the destroys; the third shows that the dead free copy was not handed
    // out.
    EXPECT_EQ(cubeBuilds, 3);
}

TEST_F(GPoolManagerTest, PoolManagerIsASceneSingleton) {
    EXPECT_EQ(&GPoolManager::I(), &pool);
    EXPECT_EQ(pool.GetSceneObject().Name(), "[@GPoolManager]");
}

}  // namespace
}  // namespace game
