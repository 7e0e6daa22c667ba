// Scenes by build index, asynchronous loads with held activation, objects kept across loads.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
using engine::Engine;

TEST(SceneManager, AsyncLoadWaitsForActivationAndKeepsMarkedObjects) {
    Engine e;
    int gameBuilds = 0;
    // The builders call the free CreateObject, which takes no world, and the checks below look for
    // the results in e's world.
    e.Scenes().RegisterScene(0, "Loading", [] { engine::CreateObject("loader"); });
    e.Scenes().RegisterScene(1, "Game", [&] {
        ++gameBuilds;
        engine::CreateObject("arena");
    });
    e.Scenes().LoadScene(0);
    e.Step(1.0 / 60.0);
    ASSERT_NE(e.GetWorld().Find("loader"), nullptr);
    auto* kept = engine::CreateObject("kept");
    auto* keptChild = engine::CreateObject("keptChild", kept);
    // The child is passed here, yet both kept and keptChild must outlive the load, so the mark
    // covers the whole tree.
    engine::DontDestroyOnLoad(keptChild);  // marks its root

    auto op = e.Scenes().LoadSceneAsync(1);
    // Activation has to be held before the first Step, or the load could finish during the five
    // frames below. While held, it stops at 0.9 with the old scene still in place.
    op->SetAllowSceneActivation(false);
    for (int i = 0; i < 5; ++i) e.Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(gameBuilds, 0);
    EXPECT_NE(e.GetWorld().Find("loader"), nullptr);

    op->SetAllowSceneActivation(true);
    // One frame after the release completes everything: the builder runs once and unmarked objects
    // go.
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

TEST(SceneManager, UnknownBuildIndexIsLoggedAndIgnored) {
    Engine e;
    engine::LogCapture log;
    // An unknown index yields a null operation, so callers must check before using it.
    EXPECT_EQ(e.Scenes().LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(log.Contains("no scene with build index 7"));
}
}  // namespace
