/*
 * Runs a messaging client against a test backend and checks token delivery, message delivery and
 * token reuse. The listeners only write to local variables; PumpUntil, called on the test thread,
 * returns once a condition on those variables holds, and the assertions then read them. Two
 * clients live one after the other on the same data directory, which is what carries the token
 * from the first run to the second.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "server/storage/Storage.h"
#include "services/cloud/Messaging.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace services::cloud {
namespace {

using testing::CloudClient;
using testing::CloudTestBackend;

TEST(MessagingTest, TokenAndMessagesArriveOnTheMainThread) {
    CloudTestBackend backend;
    testing::TempDirectory dataDirectory;
    // Short polls keep the wait for a queued message small.
    const auto fastPolls = [](CloudOptions& options) { options.messagingPollSeconds = 0.05; };
    // Declared outside the block so that it outlives the first client and can be compared with the
    // second client's token.
    std::string token;
    {
        CloudClient client(backend.Url(), dataDirectory.Path(), fastPolls);
        Messaging& messaging = client.GetApp().GetMessaging();
        std::vector<std::string> tokens;
        std::vector<Message> messages;
        // Both listeners record their thread here, so the loop below checks token and message
        // callbacks alike.
        std::vector<std::thread::id> threads;
        messaging.AddTokenReceivedListener([&](const Messaging::TokenReceivedEventArgs& event) {
            tokens.push_back(event.token);
            threads.push_back(std::this_thread::get_id());
        });
        messaging.AddMessageReceivedListener([&](const Messaging::MessageReceivedEventArgs& event) {
            messages.push_back(event.message);
            threads.push_back(std::this_thread::get_id());
        });
        ASSERT_TRUE(client.PumpUntil([&] { return !tokens.empty(); }));
        token = tokens[0];
        EXPECT_EQ(token.size(), 40u);
        EXPECT_EQ(messaging.Token(), token);

        // A listener added later hears the current token at once.
        std::string late;
        messaging.AddTokenReceivedListener([&](const Messaging::TokenReceivedEventArgs& event) { late = event.token; });
        ASSERT_TRUE(client.PumpUntil([&] { return !late.empty(); }));
        EXPECT_EQ(late, token);

        const server::Result<std::int64_t> queued = backend.Instance().GetStorage().Messaging().Enqueue(
            token, "ops", R"({"data":{"promo":"spring"},"notification":{"title":"Hi","body":"New boards"}})",
            CloudTestBackend::kStartMs);
        ASSERT_TRUE(queued);
        ASSERT_TRUE(client.PumpUntil([&] { return !messages.empty(); }));
        EXPECT_EQ(messages[0].from, "ops");
        EXPECT_EQ(messages[0].data.Dump(), R"({"promo":"spring"})");
        EXPECT_EQ(messages[0].notificationTitle, "Hi");
        EXPECT_EQ(messages[0].notificationBody, "New boards");
        // Still one: handing the token to the late listener did not send it to the first listener
        // again.
        EXPECT_EQ(tokens.size(), 1u);
        for (const std::thread::id thread : threads) EXPECT_EQ(thread, std::this_thread::get_id());
    }

    // The next run registers the kept token and gets it back.
    CloudClient client(backend.Url(), dataDirectory.Path(), fastPolls);
    std::string again;
    client.GetApp().GetMessaging().AddTokenReceivedListener(
        [&](const Messaging::TokenReceivedEventArgs& event) { again = event.token; });
    ASSERT_TRUE(client.PumpUntil([&] { return !again.empty(); }));
    EXPECT_EQ(again, token);
}

}  // namespace
}  // namespace services::cloud
