/*
 * Checks when a JwksCache asks the issuer for keys again and when it answers from those it holds.
 * The fixture's cache fetches through Serve, which counts the calls in mFetches and returns the
 * current mResponse, and it reads its time from mNow. A test changes the response, moves the
 * clock, calls Find and compares the count, which runs on through the whole test. Tests that need
 * another fetch function build a cache of their own.
 */
#include "server/auth/JwksCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "server/auth/SigningKey.h"

namespace server::auth {
namespace {

constexpr const char* kUrl = "https://issuer.test/jwks";

// Takes pointers so that one key can be listed many times, which the test for too many keys uses.
std::string Document(const std::vector<const SigningKey*>& keys) {
    engine::json::Value list = engine::json::Value::MakeArray();
    for (const SigningKey* key : keys) list.Push(key->PublicJwk());
    engine::json::Value document = engine::json::Value::MakeObject();
    document.Set("keys", std::move(list));
    return document.Dump();
}

// An issuer whose published document the test changes, counting how often it is asked.
class JwksCacheTest : public ::testing::Test {
protected:
    JwksCacheTest()
        : mOld(SigningKey::Generate(SigningAlgorithm::ES256).Value()),
          mNew(SigningKey::Generate(SigningAlgorithm::ES256).Value()),
          mCache([this](const std::string& url) { return Serve(url); }, [this] { return mNow.load(); }) {
        // The response is filled in after mCache is constructed. That is early enough because the
        // cache fetches only when Find is called.
        mResponse.ok = true;
        mResponse.body = Document({&mOld});
    }

    JwksResponse Serve(const std::string& url) {
        EXPECT_EQ(url, kUrl);
        ++mFetches;
        return mResponse;
    }

    // Returns the category of a failed lookup. A lookup that succeeds is recorded as a failure
    // here, and the value returned then is only a filler.
    AuthErrorCategory FindError(std::string_view kid) {
        const Result<Jwk> key = mCache.Find(kUrl, kid);
        EXPECT_FALSE(key.Ok()) << kid;
        return key.Ok() ? AuthErrorCategory::Invalid : key.Error().category;
    }

    SigningKey mOld;
    SigningKey mNew;
    std::atomic<std::int64_t> mNow{1'700'000'000};
    std::atomic<int> mFetches{0};
    JwksResponse mResponse;
    JwksCache mCache;
};

TEST_F(JwksCacheTest, FetchesOnceAndRefreshesAfterTheMaxAge) {
    ASSERT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    // 3599 seconds after the fetch the keys still count as fresh. The later step of 1 makes it
    // 3600, the default maximum age, and that already causes a refetch.
    mNow += 3599;
    ASSERT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    EXPECT_EQ(mFetches, 1);

    // After the hour the document is fetched again; the issuer has dropped the old key by now.
    mResponse.body = Document({&mNew});
    mNow += 1;
    EXPECT_EQ(FindError(mOld.Kid()), AuthErrorCategory::UnknownKey);
    EXPECT_EQ(mFetches, 2);
    EXPECT_TRUE(mCache.Find(kUrl, mNew.Kid()).Ok());
}

TEST_F(JwksCacheTest, RespectsAShorterMaxAgeFromTheIssuer) {
    // Replaces the default hour: the keys are fresh at 299 seconds and fetched again at 300.
    mResponse.maxAgeSeconds = 300;
    ASSERT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    mNow += 299;
    ASSERT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    EXPECT_EQ(mFetches, 1);
    mNow += 1;
    ASSERT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    EXPECT_EQ(mFetches, 2);
}

TEST(JwksCacheMaxAgeTest, ReadsMaxAgeFromCacheControl) {
    struct Case {
        const char* header;
        std::int64_t seconds;
    };
    // -1 means no usable value, which differs from 0, an age the issuer did state. The directive
    // name must match as a whole but in any case, so "s-maxage" does not count. A number too large
    // to represent is cut to ten years, 315360000 seconds, instead of being dropped.
    const Case cases[] = {
        {"public, max-age=19800, must-revalidate, no-transform", 19800},
        {"Max-Age=60", 60},
        {"max-age=0", 0},
        {"no-cache", -1},
        {"", -1},
        {"max-age=", -1},
        {"max-age=12x", -1},
        {"max-age=-5", -1},
        {"s-maxage=50", -1},
        {"max-age=99999999999999999999999", 10 * 365 * 24 * 3600},
    };
    for (const Case& c : cases) EXPECT_EQ(JwksCache::MaxAgeFromCacheControl(c.header), c.seconds) << c.header;
}

TEST_F(JwksCacheTest, AnUnknownKidRefetchesAtMostOncePerInterval) {
    ASSERT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    // Moves past the 60-second interval that began with the first fetch; within it an unknown kid
    // causes no fetch. Counted from that first fetch, the refetches come at 60 and 120 seconds,
    // and at 119 there is still none.
    mNow += 60;

    // The issuer rotated: the first token with the new kid triggers one refetch and verifies.
    mResponse.body = Document({&mOld, &mNew});
    EXPECT_TRUE(mCache.Find(kUrl, mNew.Kid()).Ok());
    EXPECT_EQ(mFetches, 2);

    // A flood of forged kids right after costs the issuer nothing.
    for (int i = 0; i < 500; ++i) EXPECT_EQ(FindError("forged-" + std::to_string(i)), AuthErrorCategory::UnknownKey);
    EXPECT_EQ(mFetches, 2);
    mNow += 59;
    EXPECT_EQ(FindError("forged"), AuthErrorCategory::UnknownKey);
    EXPECT_EQ(mFetches, 2);

    // One interval later, one more refetch, and again none for the rest of the flood.
    mNow += 1;
    // The first of these lookups uses up the refetch that has become due, and the other 99 are
    // answered from the cache.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(FindError("forged-" + std::to_string(i)), AuthErrorCategory::UnknownKey);
    EXPECT_EQ(mFetches, 3);
    EXPECT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
}

TEST_F(JwksCacheTest, KeepsTheLastKeysWhileRefreshesFailThenGivesUp) {
    ASSERT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    // A default response stands for a failed fetch. The log capture has to exist before the next
    // Find, which writes the message checked below.
    mResponse = JwksResponse();
    engine::LogCapture log;

    mNow += 3600;
    EXPECT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    EXPECT_EQ(mFetches, 2);
    EXPECT_TRUE(log.Contains("not refreshed"));
    // Failed refreshes are rate-limited like any other fetch.
    EXPECT_TRUE(mCache.Find(kUrl, mOld.Kid()).Ok());
    EXPECT_EQ(mFetches, 2);

    // The last good fetch is now 3600 + 86400 = 90000 seconds old. The cache stops using its old
    // keys and reports KeysUnavailable, not UnknownKey, because it can no longer tell whether the
    // kid is valid.
    mNow += 24 * 3600;
    EXPECT_EQ(FindError(mOld.Kid()), AuthErrorCategory::KeysUnavailable);
}

TEST_F(JwksCacheTest, RefusesDocumentsThatAreNotKeySets) {
    const std::string tooMany = [this] {
        // One entry over the limit, all pointing to the same good key, so the number alone is at
        // fault.
        std::vector<const SigningKey*> keys(kMaxJwksKeys + 1, &mOld);
        return Document(keys);
    }();
    // The last text is valid JSON, but the spaces inside its array push it over the size limit.
    const std::string cases[] = {"", "not json", "{}", R"({"keys":{}})", tooMany,
                                 R"({"keys":[)" + std::string(kMaxJwksBytes, ' ') + "]}"};
    for (const std::string& body : cases) {
        // A new cache for each body, so no keys from an earlier case can answer. It holds the body
        // by reference and ends with the loop pass, before the body does.
        JwksCache cache([&body](const std::string&) { return JwksResponse{true, body, -1}; },
                        [this] { return mNow.load(); });
        const Result<Jwk> key = cache.Find(kUrl, mOld.Kid());
        ASSERT_FALSE(key.Ok()) << body.substr(0, 40);
        EXPECT_EQ(key.Error().category, AuthErrorCategory::KeysUnavailable) << body.substr(0, 40);
    }

    // Unusable keys inside a good document are skipped, the rest kept.
    const std::string mixed = R"({"keys":[{"kty":"oct","kid":"x","k":"c2VjcmV0"},)" +
                              mOld.PublicJwk().Dump() + "]}";
    JwksCache cache([&mixed](const std::string&) { return JwksResponse{true, mixed, -1}; },
                    [this] { return mNow.load(); });
    EXPECT_TRUE(cache.Find(kUrl, mOld.Kid()).Ok());
    // The skipped key is reported as unknown: the set itself was usable, so KeysUnavailable would
    // be wrong.
    EXPECT_EQ(cache.Find(kUrl, "x").Error().category, AuthErrorCategory::UnknownKey);
}

TEST_F(JwksCacheTest, ConcurrentCallersShareOneFetch) {
    std::atomic<int> fetches{0};
    const std::string body = Document({&mOld});
    JwksCache cache(
        [&](const std::string&) {
            ++fetches;
            // Keeps the first fetch open long enough for the other threads to arrive while it is
            // running. They have to wait for its result instead of starting their own.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return JwksResponse{true, body, -1};
        },
        [this] { return mNow.load(); });
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            if (cache.Find(kUrl, mOld.Kid()).Ok()) ++found;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(found, 8);
}

}  // namespace
}  // namespace server::auth
