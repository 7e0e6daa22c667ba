// Push messaging through the readiness gate against the real backend: the token is kept and handed on,
// a message is handed on, and the gate logs both too.
#include "game/online/FirebaseMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/online/FirebaseInstance.h"
#include "server/storage/Storage.h"
#include "services/cloud/App.h"
#include "services/cloud/CloudOptions.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace game {
namespace {

using services::cloud::testing::CloudTestBackend;

// Joins a test backend, an engine and a cloud App for each test. Members are destroyed in reverse
// order, so the App goes first, while the engine and the backend it talks to still exist.
class FirebaseMessagingTest : public ::testing::Test {
protected:
    // The gate and the messaging class keep static state, so both are reset before the App is
    // made; otherwise a token or handler from an earlier test could satisfy a wait.
    FirebaseMessagingTest() {
        FirebaseInstance::Reset();
        FirebaseMessaging::Reset();
        services::cloud::CloudOptions options;
        options.baseUrl = backend.Url();
        // Polling every 50 ms lets a queued message arrive well within the 10 s limit of
        // StepUntil.
        options.messagingPollSeconds = 0.05;
        options.shutdownSeconds = 0.1;
        app = std::make_unique<services::cloud::App>(options);
    }
    // The body runs before the members are destroyed, so the static state is reset while the App
    // is still there.
    ~FirebaseMessagingTest() override {
        FirebaseInstance::Reset();
        FirebaseMessaging::Reset();
    }

    // Steps frames until the condition holds or 10 s of real time have passed. The 1 ms sleep
    // gives other threads time to answer, and the final call to done reports a condition met by
    // the last frame.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    CloudTestBackend backend;
    engine::Engine engine;
    std::unique_ptr<services::cloud::App> app;
};

TEST_F(FirebaseMessagingTest, TheTokenAndMessagesReachTheGameAndTheLog) {
    engine::LogCapture log;
    std::vector<std::string> tokens;
    std::vector<std::string> senders;
    // Both handlers are added before the component exists, so the first token cannot slip past
    // them.
    FirebaseMessaging::EventOnTokenReceived.push_back(
        [&](const FirebaseMessaging::TokenReceivedEventArgs& token) { tokens.push_back(token.token); });
    FirebaseMessaging::EventOnMessageReceived.push_back(
        [&](const FirebaseMessaging::MessageReceivedEventArgs& e) { senders.push_back(e.message.from); });
    engine::CreateObject("FirebaseMessaging")->AddComponent<FirebaseMessaging>();

    ASSERT_TRUE(StepUntil([&] { return !tokens.empty(); }));
    const std::string token = app->GetMessaging().Token();
    EXPECT_EQ(tokens, (std::vector<std::string>{token}));
    EXPECT_EQ(FirebaseMessaging::FirebaseMessagingToken(), token);
    EXPECT_EQ(log.Count("Received Registration Token: " + token), 1);

    // Puts the message straight into the backend's storage, addressed to the token the App
    // received; the App then has to fetch it by polling.
    ASSERT_TRUE(backend.Instance().GetStorage().Messaging().Enqueue(token, "ops", "{}", CloudTestBackend::kStartMs));
    ASSERT_TRUE(StepUntil([&] { return !senders.empty(); }));
    EXPECT_EQ(senders, (std::vector<std::string>{"ops"}));
    EXPECT_EQ(log.Count("Received a new message from: ops"), 1);
}

// A scene loaded anew brings a new object: the one that went no longer hears, so nothing arrives twice.
TEST_F(FirebaseMessagingTest, AnObjectThatWentLetsGoOfTheEvents) {
    int messages = 0;
    FirebaseMessaging::EventOnMessageReceived.push_back(
        [&](const FirebaseMessaging::MessageReceivedEventArgs&) { ++messages; });
    engine::SceneObject* first = engine::CreateObject("FirebaseMessaging");
    first->AddComponent<FirebaseMessaging>();
    // A token shows that the first object is connected before it is destroyed; without this wait
    // the test could pass with an object that never listened.
    ASSERT_TRUE(StepUntil([] { return !FirebaseMessaging::FirebaseMessagingToken().empty(); }));
    engine::Destroy(first);
    engine.Step(1.0 / 60.0);
    engine::CreateObject("FirebaseMessaging")->AddComponent<FirebaseMessaging>();
    // These frames let the old object go and the new one start before a message is queued.
    engine.Step(2.0 / 60.0);

    const std::string token = FirebaseMessaging::FirebaseMessagingToken();
    ASSERT_TRUE(backend.Instance().GetStorage().Messaging().Enqueue(token, "ops", "{}", CloudTestBackend::kStartMs));
    ASSERT_TRUE(StepUntil([&] { return messages > 0; }));
    // Thirty sleeps of 2 ms last at least 60 ms, longer than the 50 ms poll interval, so a
    // repeated delivery has time to raise the count above 1.
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(messages, 1);
}

}  // namespace
}  // namespace game
