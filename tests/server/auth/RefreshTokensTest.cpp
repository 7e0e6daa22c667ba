/*
 * Tests the life of a refresh token: it is generated at random, stored as a hash and later matched
 * against that hash. The tests need no fixture or shared state.
 */
#include "server/auth/RefreshTokens.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Base64.h"

namespace server::auth {
namespace {

TEST(RefreshTokensTest, GeneratesDistinctTokensOf32RandomBytes) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const Result<std::string> token = RefreshTokens::Generate();
        ASSERT_TRUE(token.Ok());
        ASSERT_EQ(token.Value().size(), RefreshTokens::kTokenLength);
        const auto bytes = engine::Base64::DecodeUrl(token.Value());
        ASSERT_TRUE(bytes.has_value());
        // Decoding shows that the text carries the full number of random bytes, which its length
        // alone would not prove.
        EXPECT_EQ(bytes->size(), RefreshTokens::kRandomBytes);
        seen.insert(token.Value());
    }
    // The set drops duplicates, so one repeated token would leave fewer than 1000.
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(RefreshTokensTest, HashesWithSha256AsLowerCaseHex) {
    EXPECT_EQ(RefreshTokens::Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(RefreshTokens::Hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(RefreshTokensTest, MatchesOnlyTheTokenThatWasHashed) {
    const std::string token = RefreshTokens::Generate().Value();
    const std::string stored = RefreshTokens::Hash(token);
    ASSERT_EQ(stored.size(), RefreshTokens::kHashLength);
    EXPECT_TRUE(RefreshTokens::Matches(token, stored));

    std::string altered = token;
    // Picks a letter that differs from the present one: "A" becomes "B", anything else becomes
    // "A".
    altered[0] = altered[0] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(RefreshTokens::Matches(altered, stored));
    // A stored value one character short must fail, not match on the part that remains.
    EXPECT_FALSE(RefreshTokens::Matches(token, stored.substr(1)));
    EXPECT_FALSE(RefreshTokens::Matches(token, ""));
    // The stored value is a hash: presenting the hash itself is no token.
    EXPECT_FALSE(RefreshTokens::Matches(stored, stored));
}

}  // namespace
}  // namespace server::auth
