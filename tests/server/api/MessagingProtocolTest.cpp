// Messaging: a registration token and the messages queued for it, each delivered once.
#include <gtest/gtest.h>

#include <sstream>

#include "server/api/Cli.h"
#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

using engine::json::Value;

// Registers a token, queues a message through the command line, then polls over HTTP. Only the
// first registration carries an access token; the later registrations and the polls are identified
// by the registration token alone.
TEST(MessagingProtocolTest, QueuedMessagesArriveOnceAtThePoll) {
    TestServer server;
    server.Start();
    const Player player = server.SignInAnonymous();
    const Reply registered = server.Post("/v1/messaging/register", Value::MakeObject(), player.accessToken);
    ASSERT_EQ(registered.status, 200) << registered.body;
    const std::string token = registered.json.Find("token")->AsString();
    EXPECT_EQ(token.size(), 40u);

    // A known token registers again as itself; an unknown one gets a fresh token.
    Value again = Value::MakeObject();
    again.Set("token", token);
    EXPECT_EQ(server.Post("/v1/messaging/register", again).json.Find("token")->AsString(), token);
    again.Set("token", "made-up");
    EXPECT_NE(server.Post("/v1/messaging/register", again).json.Find("token")->AsString(), "made-up");

    std::ostringstream out, err;
    // The command runs in this process while the server is up, and gets the same database path.
    // The server must therefore notice a message that none of its own endpoints queued.
    ASSERT_EQ(Cli::Run({"messaging", "send", "ops", R"({"notification":{"title":"Hi"},"data":{"k":"v"}})", "--token",
                        token, "--db", server.Options().databasePath},
                       out, err, [](Server&) {}),
              0)
        << err.str();

    Value poll = Value::MakeObject();
    poll.Set("token", token);
    const Reply first = server.Post("/v1/messaging/poll", poll);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(first.json.Find("messages")->Size(), 1u);
    const Value& message = first.json.Find("messages")->At(0);
    EXPECT_EQ(message.Find("from")->AsString(), "ops");
    EXPECT_EQ(message.Find("notification")->Find("title")->AsString(), "Hi");
    EXPECT_EQ(message.Find("data")->Find("k")->AsString(), "v");
    // The same request again finds nothing, because the first poll took the message off the queue.
    EXPECT_TRUE(server.Post("/v1/messaging/poll", poll).json.Find("messages")->Empty());

    // A token that was never registered is a 404 and not an empty list, so a client can tell a
    // lost registration from a quiet one.
    poll.Set("token", "unknown");
    EXPECT_EQ(server.Post("/v1/messaging/poll", poll).status, 404);
}

}  // namespace
}  // namespace server::testing
