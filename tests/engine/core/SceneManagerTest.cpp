// Scenes by build index, asynchronous loads with held activation, objects kept across loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
using engine::Engine;

// The call is passed to the constructor and invoked unchecked, so it must not be empty: calling an
// empty std::function throws.
struct OnDestroyCall : engine::Component {
    explicit OnDestroyCall(std::function<void()> call_) : call(std::move(call_)) {}
    std::function<void()> call;
    void OnDestroy() override { call(); }
};

// Three scenes that note each build; the start-up scene's "loader" runs `onLoaderDestroyed` as it goes.
struct ThreeScenes {
    explicit ThreeScenes(Engine& e, std::function<void()> onLoaderDestroyed) {
        // The builders capture this, so a ThreeScenes must stay in place for as long as a step may
        // still build one of its scenes.
        e.Scenes().RegisterScene(0, "Loading", [this, call = std::move(onLoaderDestroyed)] {
            built.push_back("Loading");
            engine::CreateObject("loader")->AddComponent<OnDestroyCall>(call);
        });
        e.Scenes().RegisterScene(1, "Game", [this] {
            built.push_back("Game");
            engine::CreateObject("arena");
        });
        e.Scenes().RegisterScene(2, "Shop", [this] {
            built.push_back("Shop");
            engine::CreateObject("shelf");
        });
    }
    std::vector<std::string> built;
};

TEST(SceneManager, AsyncLoadWaitsForActivationAndKeepsMarkedObjects) {
    Engine e;
    int gameBuilds = 0;
    e.Scenes().RegisterScene(0, "Loading", [] { engine::CreateObject("loader"); });
    e.Scenes().RegisterScene(1, "Game", [&] {
        ++gameBuilds;
        engine::CreateObject("arena");
    });
    e.Scenes().LoadScene(0);
    e.Step(1.0 / 60.0);
    // The scene is built by the step, not by LoadScene. The later checks that "loader" stays and
    // then goes mean nothing unless it exists here.
    ASSERT_NE(e.GetWorld().Find("loader"), nullptr);
    auto* kept = engine::CreateObject("kept");
    auto* keptChild = engine::CreateObject("keptChild", kept);
    engine::DontDestroyOnLoad(keptChild);  // marks its root

    auto op = e.Scenes().LoadSceneAsync(1);
    // Set before the first step, since a step with activation allowed may already switch scenes.
    op->SetAllowSceneActivation(false);
    for (int i = 0; i < 5; ++i) e.Step(1.0 / 60.0);
    // Progress rests at 0.9 while activation is held, however many steps pass, and the old scene
    // stays untouched.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(gameBuilds, 0);
    EXPECT_NE(e.GetWorld().Find("loader"), nullptr);

    op->SetAllowSceneActivation(true);
    e.Step(1.0 / 60.0);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_EQ(e.Scenes().ActiveSceneIndex(), 1);
    EXPECT_EQ(e.Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(e.GetWorld().Find("loader"), nullptr);
    EXPECT_NE(e.GetWorld().Find("arena"), nullptr);
    EXPECT_NE(e.GetWorld().Find("kept"), nullptr);
    EXPECT_NE(e.GetWorld().Find("keptChild"), nullptr);
}

// A load asked for while the old scene is being destroyed waits for that switch to finish, then wins.
TEST(SceneManager, LoadAskedForDuringASwitchFollowsIt) {
    struct Case {
        int askedFromOnDestroy;
        std::vector<std::string> builtAfter;
        const char* objectAfter;
    };
    const Case cases[] = {
        {2, {"Loading", "Game", "Shop"}, "shelf"},
        {1, {"Loading", "Game", "Game"}, "arena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.askedFromOnDestroy);
        Engine e;
        // This runs when scene 1 replaces "Loading", so the new request arrives in the middle of
        // that switch.
        ThreeScenes scenes(e, [&e, &c] { e.Scenes().LoadScene(c.askedFromOnDestroy); });
        e.Scenes().LoadScene(0);
        e.Step(1.0 / 60.0);

        e.Scenes().LoadScene(1);
        e.Step(1.0 / 60.0);
        // The switch to "Game" completes first, and the late request is served by the next step.
        // In the second case it names scene 1 again and is not merged with the load in progress,
        // so "Game" is built twice.
        EXPECT_EQ(scenes.built, (std::vector<std::string>{"Loading", "Game"}));
        EXPECT_EQ(e.Scenes().ActiveSceneIndex(), 1);
        EXPECT_NE(e.GetWorld().Find("arena"), nullptr);

        e.Step(1.0 / 60.0);
        EXPECT_EQ(scenes.built, c.builtAfter);
        EXPECT_EQ(e.Scenes().ActiveSceneIndex(), c.askedFromOnDestroy);
        EXPECT_NE(e.GetWorld().Find(c.objectAfter), nullptr);
        // A further step builds nothing: the request is used up, and no "loader" is left to ask
        // again.
        e.Step(1.0 / 60.0);
        EXPECT_EQ(scenes.built, c.builtAfter);
    }
}

TEST(SceneManager, ScenesRegisteredDuringASwitchLeaveItIntact) {
    Engine e;
    ThreeScenes scenes(e, [&e] {
        // Adds indices 3 to 19, seventeen scenes on top of three, which makes the total of 20
        // checked below. That many additions can make a growing container move its elements, so
        // the switch must not depend on a scene entry staying where it was.
        for (int i = 3; i < 20; ++i) e.Scenes().RegisterScene(i, "Extra", [] {});
    });
    e.Scenes().LoadScene(0);
    e.Step(1.0 / 60.0);
    e.Scenes().LoadScene(1);
    e.Step(1.0 / 60.0);
    EXPECT_EQ(scenes.built, (std::vector<std::string>{"Loading", "Game"}));
    EXPECT_EQ(e.Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(e.Scenes().SceneCountInBuildSettings(), 20);
}

TEST(SceneManager, UnknownBuildIndexIsLoggedAndIgnored) {
    Engine e;
    engine::LogCapture log;
    // An unknown index yields a null operation, so callers must check the result before using it.
    EXPECT_EQ(e.Scenes().LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(log.Contains("no scene with build index 7"));
}
}  // namespace
