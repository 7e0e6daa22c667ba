// The game beside the real backend, in-process on loopback as the play command runs it: the readiness
// gate opens and the cloud SDK's calls land on the server while the game plays.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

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

// The SDK answers on its own thread in real time, the game hears it in a frame: frames until `done`.
bool StepUntilAnswered(HeadlessGame& game, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(Backend, TheGateOpensAndTheSdksCallsLandWhileTheGamePlays) {
    HeadlessGame::Options options;
    options.backend = true;
    HeadlessGame game(options);
    EXPECT_EQ(game.BackendUrl().rfind("http://127.0.0.1:", 0), 0u) << game.BackendUrl();
    services::cloud::App* app = services::cloud::App::DefaultInstance();
    ASSERT_NE(app, nullptr);

    bool ready = false;
    FirebaseInstance::ChecAndTryInit([&] { ready = true; });
    ASSERT_TRUE(StepUntilAnswered(game, [&] { return ready; }));
    EXPECT_EQ(FirebaseInstance::Instance(), app);

    ASSERT_TRUE(game.PressPlay());
    const std::string deviceId = server::RandomId::Hex(16);
    services::cloud::CloudTask<services::cloud::User> signIn = app->GetAuth().SignInAnonymouslyAsync(deviceId);
    ASSERT_TRUE(StepUntilAnswered(game, [&] { return signIn.IsCompleted(); }));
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
    EXPECT_TRUE(StepUntilAnswered(game, received));
}

}  // namespace
}  // namespace game
