// URL splitting: what a request is sent to, and what is refused before anything is sent.
#include "engine/net/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using engine::Url;

TEST(Url, SplitsAbsoluteHttpUrls) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
        const char* origin;
    };
    // In the second row the scheme and host become lower case, the missing port becomes 443 and
    // the fragment is dropped, while the query stays in the target. An empty path becomes "/",
    // also in front of a bare query. IPv6 brackets are left out of the host but return in the
    // origin.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/getServerInfo", "http", "127.0.0.1", 8080, "/getServerInfo", "http://127.0.0.1:8080"},
        {"https://API.Example.com/v1/x?a=1&b=2#frag", "https", "api.example.com", 443, "/v1/x?a=1&b=2",
         "https://api.example.com:443"},
        {"HTTP://host", "http", "host", 80, "/", "http://host:80"},
        {"http://host?q=1", "http", "host", 80, "/?q=1", "http://host:80"},
        {"http://[::1]:9000/p", "http", "::1", 9000, "/p", "http://[::1]:9000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = Url::Parse(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
        EXPECT_EQ(url->Origin(), c.origin);
    }
}

TEST(Url, RefusesWhatCannotBeSentSafely) {
    // The ports 0 and 65536 sit just outside the valid range of 1 to 65535. Spaces and line breaks
    // are refused because they would break up the request line.
    for (const char* text : {"", "127.0.0.1/path", "ftp://host/file", "http://", "http:///path", "http://host:/",
                             "http://host:0/", "http://host:65536/", "http://host:8x/", "http://user:pw@host/",
                             "http://[::1/", "http://[]/", "http://ho st/", "http://host/a b",
                             "http://host/a\r\nX-Injected: 1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::Parse(text).has_value());
    }
}

TEST(Url, LogFormDropsTheQuery) {
    // Queries can carry tokens, so the form meant for logs ends at the path.
    EXPECT_EQ(Url::Parse("http://host:1/path?token=secret")->ForLog(), "http://host:1/path");
}

}  // namespace
