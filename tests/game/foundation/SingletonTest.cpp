/*
 * Checks three ways to reach a single shared instance. Singleton makes a plain object on first use
 * and keeps it; SingletonMono looks for a component in the running world and creates a named
 * object if it finds none; ManualSingletonMono only reports the component that registered itself
 * on waking. The component tests each build their own Engine, and after Destroy they step one
 * frame, so that the object is gone before the instance is asked for again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/foundation/ManualSingletonMono.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/SingletonMono.h"
#include "game/foundation/TypeName.h"

namespace game {
namespace {

// The constructor is private, so only the befriended base can build a Counter. That makes
// sConstructed a true count of instances.
class Counter : public Singleton<Counter> {
    friend class Singleton<Counter>;
    Counter() { ++sConstructed; }

public:
    inline static int sConstructed = 0;
    int value = 0;
};

class Manager : public SingletonMono<Manager> {};

class Panel : public ManualSingletonMono<Panel> {
public:
    void Awake() override {
        // The base's Awake does the registering, so an override has to call it or I() would never
        // find the panel.
        ManualSingletonMono<Panel>::Awake();
        awoken = true;
    }
    bool awoken = false;
};

constexpr double kFrame = 1.0 / 60.0;

// The instance lives as long as the process and is not tied to an Engine, so its value would still
// be 7 for a later test.
TEST(SingletonTest, PlainInstanceIsMadeOnceAndNeverReplaced) {
    Counter::I().value = 7;
    EXPECT_EQ(&Counter::I(), &Counter::instance());
    EXPECT_EQ(Counter::instance().value, 7);
    EXPECT_EQ(Counter::sConstructed, 1);
}

TEST(SingletonTest, PlainTypeNameDropsNamespaces) {
    EXPECT_EQ(PlainTypeName(typeid(Manager)), "Manager");  // (anonymous namespace) included
    EXPECT_EQ(PlainTypeName(typeid(engine::SceneObject)), "SceneObject");
    EXPECT_EQ(PlainTypeName(typeid(int)), "int");
}

TEST(SingletonMonoTest, CreatesANamedObjectWhenNoneExists) {
    engine::Engine e;
    EXPECT_FALSE(Manager::IsInstanceValid());
    Manager& manager = Manager::I();
    EXPECT_TRUE(Manager::IsInstanceValid());
    EXPECT_EQ(manager.GetSceneObject().Name(), "[@Manager]");
    EXPECT_EQ(manager.GetSceneObject().Parent(), nullptr);
    EXPECT_EQ(&Manager::instance(), &manager);
    // One object after several calls shows that instance() returned the cached manager and did not
    // create another.
    EXPECT_EQ(e.GetWorld().ObjectCount(), 1u);
}

TEST(SingletonMonoTest, FindsAnExistingActiveInstanceAndSkipsInactiveOnes) {
    engine::Engine e;
    // The inactive candidate is made first, so a search that ignored activity would be likely to
    // meet it before the placed one.
    engine::SceneObject* hidden = e.GetWorld().CreateObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Manager>();
    engine::SceneObject* scene = e.GetWorld().CreateObject("Scene");
    Manager* placed = scene->AddComponent<Manager>();

    EXPECT_FALSE(Manager::IsInstanceValid());  // reading validity neither searches nor creates
    EXPECT_EQ(&Manager::I(), placed);
    EXPECT_EQ(e.GetWorld().ObjectCount(), 2u);
}

TEST(SingletonMonoTest, SearchesAgainOnceTheCachedObjectIsDestroyed) {
    engine::Engine e;
    Manager& first = Manager::I();
    engine::Destroy(&first.GetSceneObject());
    e.Step(kFrame);
    EXPECT_FALSE(Manager::IsInstanceValid());

    engine::SceneObject* spare = e.GetWorld().CreateObject("Spare");
    Manager* second = spare->AddComponent<Manager>();
    EXPECT_EQ(&Manager::I(), second);

    // With the second manager gone as well, the search comes up empty and falls back to creating
    // the named object.
    engine::Destroy(spare);
    e.Step(kFrame);
    EXPECT_EQ(Manager::I().GetSceneObject().Name(), "[@Manager]");
}

// Only waking registers, and only if the place is free. When the first panel dies the place stays
// empty, because the second has already had its Awake and will not get another.
TEST(ManualSingletonMonoTest, FirstRegistersSecondDoesNotRegistrationClearedOnDestroy) {
    engine::Engine e;
    EXPECT_EQ(Panel::I(), nullptr);  // never creates

    Panel* first = e.GetWorld().CreateObject("First")->AddComponent<Panel>();
    Panel* second = e.GetWorld().CreateObject("Second")->AddComponent<Panel>();
    EXPECT_TRUE(first->awoken);
    EXPECT_EQ(Panel::I(), first);

    engine::Destroy(&first->GetSceneObject());
    e.Step(kFrame);
    EXPECT_EQ(Panel::instance(), nullptr);  // the second one does not take over
    EXPECT_TRUE(second->awoken);
}

TEST(ManualSingletonMonoTest, RegistersWhenItFirstWakesNotWhenAdded) {
    engine::Engine e;
    engine::SceneObject* later = e.GetWorld().CreateObject("Later");
    later->SetActive(false);
    Panel* sleeping = later->AddComponent<Panel>();
    Panel* awake = e.GetWorld().CreateObject("Awake")->AddComponent<Panel>();
    // The sleeping panel was added first but wakes only now, when the place is already taken.
    later->SetActive(true);
    EXPECT_TRUE(sleeping->awoken);
    EXPECT_EQ(Panel::I(), awake);
}

}  // namespace
}  // namespace game
