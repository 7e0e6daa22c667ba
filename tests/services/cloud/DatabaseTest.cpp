/*
 * Drives the SDK's Database against a running backend as one signed-in player: it writes the
 * player's own node, reads parts of it, collects refusals elsewhere, then signs out and tries
 * again. The steps build on each other. The record written first must come back unchanged from the
 * last full read, so a new step that changes the node belongs after that read.
 */
#include <gtest/gtest.h>

#include "services/cloud/Auth.h"
#include "services/cloud/Database.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace services::cloud {
namespace {

using testing::CloudClient;
using testing::CloudTestBackend;

TEST(DatabaseTest, ReadsAndWritesTheOwnNodeOnly) {
    CloudTestBackend backend;
    CloudClient client(backend.Url());
    const std::optional<User> user = client.SignInAnonymously();
    ASSERT_TRUE(user.has_value());
    Database& database = client.GetApp().GetDatabase();
    DatabaseReference node = database.GetReference("UserData/" + user->PlayerId());

    // Later reads are compared with this text character by character, so it has no spaces and
    // keeps the key order in which the values come back.
    const std::string record = R"({"Meta":{"CurrentGameCount":20,"CurrentScore":5},"Data":{"coins":12}})";
    const CloudTask<void> write = client.Wait(node.SetRawJsonValueAsync(record));
    ASSERT_TRUE(write.IsCompletedSuccessfully()) << write.Exception().ToString();

    const CloudTask<DataSnapshot> meta = client.Wait(node.Child("Meta").GetValueAsync());
    ASSERT_TRUE(meta.IsCompletedSuccessfully()) << meta.Exception().ToString();
    EXPECT_TRUE(meta.Result().Exists());
    EXPECT_EQ(meta.Result().Key(), "Meta");
    EXPECT_EQ(meta.Result().GetRawJsonValue(), R"({"CurrentGameCount":20,"CurrentScore":5})");

    // A path with no value is a successful read of a snapshot that does not exist, with empty
    // text; it is not a fault.
    const CloudTask<DataSnapshot> missing = client.Wait(node.Child("Nothing").GetValueAsync());
    ASSERT_TRUE(missing.IsCompletedSuccessfully());
    EXPECT_FALSE(missing.Result().Exists());
    EXPECT_EQ(missing.Result().GetRawJsonValue(), "");

    const testing::CloudTestBackend::RawPlayer other = backend.SignInRaw();
    DatabaseReference foreign = database.GetReference("UserData/" + other.playerId);
    // The three writes start while this array is being built, before the loop waits for the first
    // of them. They must not depend on each other's outcome or order.
    const struct {
        const char* name;
        CloudTask<void> write;
        ErrorCode expected;
    } refusedWrites[] = {
        {"another player's node", foreign.SetRawJsonValueAsync("{}"), ErrorCode::PermissionDenied},
        {"the root of the players", database.GetReference("UserData").SetRawJsonValueAsync("{}"),
         ErrorCode::PermissionDenied},
        {"text that is not JSON", node.SetRawJsonValueAsync("{\"Meta\":"), ErrorCode::InvalidArgument},
    };
    for (const auto& c : refusedWrites) {
        SCOPED_TRACE(c.name);
        client.Wait(c.write);
        // Wait also returns when its time runs out, so the state is asserted before the exception
        // is read.
        ASSERT_TRUE(c.write.IsFaulted());
        EXPECT_EQ(c.write.Exception().code, c.expected) << c.write.Exception().ToString();
    }
    const CloudTask<DataSnapshot> foreignRead = client.Wait(foreign.GetValueAsync());
    ASSERT_TRUE(foreignRead.IsFaulted());
    EXPECT_EQ(foreignRead.Exception().code, ErrorCode::PermissionDenied);

    // The refused write left the node as it was.
    const CloudTask<DataSnapshot> whole = client.Wait(node.GetValueAsync());
    ASSERT_TRUE(whole.IsCompletedSuccessfully());
    EXPECT_EQ(whole.Result().GetRawJsonValue(), record);

    // The reference was made while the player was signed in, yet a read through it now fails, so a
    // reference carries no lasting access of its own.
    client.GetApp().GetAuth().SignOut();
    const CloudTask<DataSnapshot> signedOut = client.Wait(node.GetValueAsync());
    ASSERT_TRUE(signedOut.IsFaulted());
    EXPECT_EQ(signedOut.Exception().code, ErrorCode::Unauthenticated);
}

}  // namespace
}  // namespace services::cloud
