// The readiness gate against a real cloud App: queued steps run once, in order, when the check succeeds;
// a failed check keeps them for the next one; the ready SDK's messaging token is logged.
#include "game/online/FirebaseInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/cloud/App.h"
#include "services/cloud/CloudOptions.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace game {
namespace {

// Port 9 (discard) has no listener on loopback: the check does not ask the backend, so it still succeeds.
constexpr const char* kAwayBackend = "http://127.0.0.1:9";

class FirebaseInstanceTest : public ::testing::Test {
protected:
    FirebaseInstanceTest() { FirebaseInstance::Reset(); }
    ~FirebaseInstanceTest() override { FirebaseInstance::Reset(); }

    static std::unique_ptr<services::cloud::App> MakeApp(const std::string& baseUrl) {
        services::cloud::CloudOptions options;
        options.baseUrl = baseUrl;
        options.shutdownSeconds = 0.1;
        return std::make_unique<services::cloud::App>(options);
    }

    // Runs frames (the SDK answers on its own thread, the gate hears it in a Dispatch phase) until `done`.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::function<void()> Records(int step) {
        return [this, step] { ran.push_back(step); };
    }

    engine::Engine engine;
    std::vector<int> ran;
};

TEST_F(FirebaseInstanceTest, QueuedStepsRunOnceInOrderWhenTheCheckSucceedsAndLaterOnesAtOnce) {
    const std::unique_ptr<services::cloud::App> app = MakeApp(kAwayBackend);
    for (int step : {1, 2, 3}) FirebaseInstance::ChecAndTryInit(Records(step));
    EXPECT_TRUE(ran.empty()) << "the check answers later, on the main thread";
    EXPECT_FALSE(FirebaseInstance::HasInstance());

    ASSERT_TRUE(StepUntil([] { return FirebaseInstance::HasInstance(); }));
    EXPECT_EQ(FirebaseInstance::Instance(), app.get());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    FirebaseInstance::ChecAndTryInit(Records(4));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4})) << "once ready, a step runs at once";
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4})) << "every step runs once";
}

TEST_F(FirebaseInstanceTest, AFailedCheckKeepsTheStepsForTheNextSuccessfulOne) {
    engine::LogCapture log;
    const std::string failed = "Could not resolve all Firebase dependencies: UnavailableInvalid";
    {
        const std::unique_ptr<services::cloud::App> noAddress = MakeApp("");
        FirebaseInstance::ChecAndTryInit(Records(1));
        ASSERT_TRUE(StepUntil([&] { return log.Contains(failed); }));
    }
    // No SDK at all: the same answer, at once.
    FirebaseInstance::ChecAndTryInit(Records(2));
    EXPECT_EQ(log.Count(failed), 2);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(FirebaseInstance::HasInstance());

    const std::unique_ptr<services::cloud::App> app = MakeApp(kAwayBackend);
    FirebaseInstance::ChecAndTryInit(Records(3));
    ASSERT_TRUE(StepUntil([] { return FirebaseInstance::HasInstance(); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(FirebaseInstanceTest, TheReadySdksMessagingTokenIsLogged) {
    services::cloud::testing::CloudTestBackend backend;
    const std::unique_ptr<services::cloud::App> app = MakeApp(backend.Url());
    engine::LogCapture log;
    FirebaseInstance::ChecAndTryInit({});
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Received Registration Token: "); }));
    const std::string token = app->GetMessaging().Token();
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(log.Contains("Received Registration Token: " + token));
}

}  // namespace
}  // namespace game
