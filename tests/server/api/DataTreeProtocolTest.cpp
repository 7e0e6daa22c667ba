// The data tree over HTTP: the cloud-save node of a player, and the access rule.
#include <gtest/gtest.h>

#include "engine/json/Parse.h"
#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

using engine::json::Value;

// Saves a node as one player, reads parts of it back and tries to reach it as another. PathBody
// builds the request body that get and set share; set adds a value to it.
Value PathBody(const std::string& path) {
    Value body = Value::MakeObject();
    body.Set("path", path);
    return body;
}

TEST(DataTreeProtocolTest, PlayerReadsAndWritesOnlyItsOwnNode) {
    TestServer server;
    server.Start();
    const Player alice = server.SignInDev("alice");
    const Player bob = server.SignInDev("bob");
    const std::string node = "UserData/" + alice.playerId;

    // Reading a node that was never written is a normal answer: 200 with exists false and no value
    // member.
    Reply missing = server.Post("/v1/data/get", PathBody(node + "/Meta"), alice.accessToken);
    ASSERT_EQ(missing.status, 200) << missing.body;
    EXPECT_FALSE(missing.json.Find("exists")->AsBool());
    EXPECT_FALSE(missing.json.Contains("value"));

    Value write = PathBody(node);
    write.Set("value", engine::json::Parse(R"({"Meta":{"CurrentGameCount":20,"CurrentScore":7},"Data":{"Coin":5}})").value);
    ASSERT_EQ(server.Post("/v1/data/set", write, alice.accessToken).status, 200);

    const Reply meta = server.Post("/v1/data/get", PathBody(node + "/Meta"), alice.accessToken);
    ASSERT_EQ(meta.status, 200);
    EXPECT_TRUE(meta.json.Find("exists")->AsBool());
    EXPECT_EQ(meta.json.Find("value")->Dump(), R"({"CurrentGameCount":20,"CurrentScore":7})");

    // Bob can neither read nor overwrite Alice's node, and nothing outside "UserData/{own id}".
    EXPECT_EQ(server.Post("/v1/data/get", PathBody(node + "/Meta"), bob.accessToken).status, 403);
    // The body still holds the path of Alice's node, so had this write gone through, it would have
    // replaced the whole node with 1.
    write.Set("value", 1);
    EXPECT_EQ(server.Post("/v1/data/set", write, bob.accessToken).status, 403);
    EXPECT_EQ(server.Post("/v1/data/get", PathBody("UserData"), alice.accessToken).status, 403);
    // With no token the caller is unknown, which gives 401; a known caller on a forbidden path
    // gets 403.
    EXPECT_EQ(server.Post("/v1/data/get", PathBody(node), "").status, 401);

    // Coin is still 5, so Bob's refused write left no trace.
    const Reply after = server.Post("/v1/data/get", PathBody(node + "/Data/Coin"), alice.accessToken);
    EXPECT_EQ(after.json.Find("value")->AsInt(), 5);
}

}  // namespace
}  // namespace server::testing
