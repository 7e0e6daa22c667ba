// The game beside the real backend, in-process on loopback as the play command runs it: the readiness
// gate opens and the cloud SDK's calls land on the server while the game plays.
#include <gtest/gtest.h>

#include "game/online/FirebaseInstance.h"
#include "server/api/Server.h"
#include "server/base/RandomId.h"
#include "server/storage/Storage.h"
#include "services/cloud/Analytics.h"
#include "services/cloud/App.h"
#include "services/cloud/Auth.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

TEST(Backend, TheGateOpensAndTheSdksCallsLandWhileTheGamePlays) {
    HeadlessGame::Options options;
    options.backend = true;
    HeadlessGame game(options);
    EXPECT_EQ(game.BackendUrl().rfind("http://127.0.0.1:", 0), 0u) << game.BackendUrl();
    services::cloud::App* app = services::cloud::App::DefaultInstance();
    ASSERT_NE(app, nullptr);

    bool ready = false;
    FirebaseInstance::ChecAndTryInit([&] { ready = true; });
    ASSERT_TRUE(game.StepUntilAnswered([&] { return ready; }));
    EXPECT_EQ(FirebaseInstance::Instance(), app);

    ASSERT_TRUE(game.PressPlay());
    const std::string deviceId = server::RandomId::Hex(16);
    services::cloud::CloudTask<services::cloud::User> signIn = app->GetAuth().SignInAnonymouslyAsync(deviceId);
    ASSERT_TRUE(game.StepUntilAnswered([&] { return signIn.IsCompleted(); }));
    ASSERT_TRUE(signIn.IsCompletedSuccessfully()) << signIn.Exception().ToString();
    EXPECT_EQ(signIn.Result().PlayerId(), deviceId);
    ASSERT_TRUE(game.WaitUntilArmed());
}

// Analytics wait for a batch or half a minute; a phone may end a paused app before either, so going to the
// background sends what waits.
TEST(Backend, GoingToTheBackgroundSendsTheWaitingAnalytics) {
    HeadlessGame::Options options;
    options.backend = true;
    HeadlessGame game(options);
    server::Server* backend = game.BackendServer();
    ASSERT_NE(backend, nullptr);
    services::cloud::App::DefaultInstance()->GetAnalytics().LogEvent("leaving_probe");
    auto received = [&] {
        const server::Result<server::AnalyticsCounts> counts = backend->GetStorage().Analytics().Counts();
        if (!counts) return false;
        for (const auto& [name, count] : counts.Value().events) {
            if (name == "leaving_probe") return count == 1;
        }
        return false;
    };
    game.StepSeconds(1.0);
    EXPECT_FALSE(received()) << "nothing is sent before the pause";

    game.Harness().SetAppPaused(true);
    EXPECT_TRUE(game.StepUntilAnswered(received));
}

}  // namespace
}  // namespace game
