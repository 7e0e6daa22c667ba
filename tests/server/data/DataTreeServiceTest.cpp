/*
 * Tests reading and writing a player's part of a JSON tree by slash-separated path. The fixture
 * opens a database for each test, creates one account and puts a DataTreeService on top of that
 * database's store. The tests write with Set, read back through the Read helper as JSON text, and
 * check which status code refuses a path, key or value.
 */
#include "server/data/DataTreeService.h"

#include <gtest/gtest.h>

#include "engine/json/Parse.h"
#include "tests/server/storage/sqlite/TempDatabase.h"

namespace server {
namespace {

using engine::json::Value;

Value Json(const char* text) { return engine::json::Parse(text).value; }

class DataTreeServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a database that did not open.
        ASSERT_TRUE(mDatabase.Open());
        mTree = std::make_unique<DataTreeService>(mDatabase.Storage().DataTree());
        // The uid and the device id differ, which lets the tests show that the player's node is
        // named by the device id: a path with the uid is denied.
        mPlayer.uid = "uidOfThePlayer";
        mPlayer.kind = AccountKind::Anonymous;
        mPlayer.deviceId = "0123456789abcdef";
        // A node is written only for an account that exists.
        ASSERT_TRUE(mDatabase.Storage().Accounts().Create(mPlayer).IsOk());
    }

    std::string Read(const std::string& path) {
        Result<std::optional<Value>> node = mTree->Get(mPlayer, path);
        EXPECT_TRUE(node) << node.GetStatus().Message();
        return node && node.Value() ? node.Value()->Dump() : "<none>";
    }

    // Declared before mTree, so C++ destroys the service first and then the database it was built
    // on.
    testing::TempDatabase mDatabase;
    std::unique_ptr<DataTreeService> mTree;
    Account mPlayer;
};

TEST_F(DataTreeServiceTest, WritesAndReadsAtAndBelowThePlayerNode) {
    const std::string root = "UserData/0123456789abcdef";
    EXPECT_EQ(Read(root + "/Meta"), "<none>");
    ASSERT_TRUE(mTree->Set(mPlayer, root, Json(R"({"Meta":{"CurrentGameCount":20,"CurrentScore":5},"Data":{"c":1}})")).IsOk());
    EXPECT_EQ(Read(root + "/Meta"), R"({"CurrentGameCount":20,"CurrentScore":5})");
    EXPECT_EQ(Read(root + "/Meta/CurrentScore"), "5");
    EXPECT_EQ(Read(root + "/Meta/Missing"), "<none>");
    // A path that goes on below a number finds nothing; it is not an error.
    EXPECT_EQ(Read(root + "/Meta/CurrentScore/Deeper"), "<none>");

    ASSERT_TRUE(mTree->Set(mPlayer, root + "/Data/c", Json("2")).IsOk());
    ASSERT_TRUE(mTree->Set(mPlayer, root + "/New/Deep/Leaf", Json(R"("x")")).IsOk());
    EXPECT_EQ(Read(root), R"({"Meta":{"CurrentGameCount":20,"CurrentScore":5},"Data":{"c":2},"New":{"Deep":{"Leaf":"x"}}})");

    // Null removes, and parents left empty go too; nulls and empty objects are never stored.
    ASSERT_TRUE(mTree->Set(mPlayer, root + "/New/Deep/Leaf", Value()).IsOk());
    // Set replaces the whole of Data. Of the three members only c remains: a is null and b is
    // empty, while the null inside the array stays.
    ASSERT_TRUE(mTree->Set(mPlayer, root + "/Data", Json(R"({"a":null,"b":{},"c":[1,null]})")).IsOk());
    EXPECT_EQ(Read(root), R"({"Meta":{"CurrentGameCount":20,"CurrentScore":5},"Data":{"c":[1,null]}})");
    ASSERT_TRUE(mTree->Set(mPlayer, root, Value()).IsOk());
    EXPECT_EQ(Read(root), "<none>");
    // Asks the store itself, so an empty record left behind would be noticed.
    EXPECT_FALSE(mDatabase.Storage().DataTree().Read(root).Value());
}

TEST_F(DataTreeServiceTest, DeniesEverythingOutsideThePlayerNode) {
    // These paths are well formed, so ownership alone decides.
    for (const char* path : {"UserData", "UserData/someoneelse0000000", "UserData/someoneelse0000000/Meta",
                             "UserData/uidOfThePlayer", "Leaderboard/Global", "Other/0123456789abcdef"}) {
        EXPECT_EQ(mTree->Get(mPlayer, path).GetStatus().Code(), StatusCode::PermissionDenied) << path;
        EXPECT_EQ(mTree->Set(mPlayer, path, Json("1")).Code(), StatusCode::PermissionDenied) << path;
    }
}

TEST_F(DataTreeServiceTest, EnforcesKeyDepthAndSizeLimits) {
    const std::string root = "UserData/0123456789abcdef";
    // UserData//x and the empty path lie outside the player's node too, yet the expected code is
    // InvalidArgument: the form of a path is judged before its owner.
    for (const char* path : {"", "/UserData/0123456789abcdef", "UserData/0123456789abcdef/", "UserData//x",
                             "UserData/0123456789abcdef/a.b", "UserData/0123456789abcdef/a$b",
                             "UserData/0123456789abcdef/a#b", "UserData/0123456789abcdef/a[0]"}) {
        EXPECT_EQ(mTree->Set(mPlayer, path, Json("1")).Code(), StatusCode::InvalidArgument) << path;
    }
    // The key rules hold for names inside the value as well as for those in the path.
    EXPECT_EQ(mTree->Set(mPlayer, root, Json(R"({"bad.key":1})")).Code(), StatusCode::InvalidArgument);
    EXPECT_EQ(mTree->Set(mPlayer, root + "/" + std::string(129, 'k'), Json("1")).Code(), StatusCode::InvalidArgument);

    std::string deep = "1";
    // After 31 rounds the number sits below 31 keys, and the root path puts two more above it.
    for (int i = 0; i < 31; ++i) deep = "{\"k\":" + deep + "}";
    EXPECT_EQ(mTree->Set(mPlayer, root, Json(deep.c_str())).Code(), StatusCode::InvalidArgument);

    // The two quotes take the JSON text two bytes over kMaxNodeBytes.
    const std::string big = "\"" + std::string(DataTreeService::kMaxNodeBytes, 'x') + "\"";
    EXPECT_EQ(mTree->Set(mPlayer, root + "/Data", Json(big.c_str())).Code(), StatusCode::InvalidArgument);
    // None of the refused writes may leave a part behind.
    EXPECT_EQ(Read(root), "<none>");
}

}  // namespace
}  // namespace server
