#pragma once
// Everything the service can be told: command-line flags, a JSON config file (same names), or the
// game's in-process defaults. Development sign-in is off unless switched on explicitly.
#include <cstdint>
#include <string>
#include <vector>

#include "server/analytics/AnalyticsLimits.h"
#include "server/base/Status.h"

namespace server {

class Clock;

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: an ephemeral port, read back with Server::Port()
    std::string databasePath = "tarvelo.db";
    // A database file that is not one (or a damaged one) is moved aside and a fresh one made, instead of
    // refusing to start (SqliteStorage::UnusableFile). Only the game's in-process backend sets it: its
    // player must not stay offline for good, while an operator's server must never put data away unseen.
    bool replaceUnusableDatabase = false;
    // Signing keys of the access tokens (and of the development identity provider); empty: the
    // database path + "-keys".
    std::string keyDirectory;

    bool devSignin = false;
    // The development identity provider's RSA key; empty: "dev-idp-key.pem" in the key directory.
    std::string devIdpKeyPath;
    std::vector<std::string> googleClientIds;  // accepted "aud" of Google ID tokens
    std::vector<std::string> appleClientIds;   // accepted "aud" of Apple identity tokens

    std::vector<std::string> trustedProxies;  // addresses or CIDR blocks whose X-Forwarded-For is read
    std::string defaultCountry;               // for loopback, private and unknown addresses
    std::string geoipV4Path = "/usr/share/GeoIP/GeoIP.dat";
    std::string geoipV6Path = "/usr/share/GeoIP/GeoIPv6.dat";

    double rateLimitPerSecond = 50;  // per client address; 0 switches the limit off
    double rateLimitBurst = 100;
    int threads = 0;                 // request threads; 0: one per core, at least 8
    int readTimeoutMs = 10'000;
    int writeTimeoutMs = 10'000;
    int keepAliveTimeoutMs = 5'000;
    int keepAliveMaxRequests = 10'000;
    bool logRequests = true;

    std::int64_t accessTokenLifetimeSeconds = 3600;
    std::int64_t refreshTokenLifetimeDays = 180;

    AnalyticsLimits analyticsLimits;

    // Not owned; must outlive the server. Null: the system clock. Tests pass a ManualClock.
    const Clock* clock = nullptr;

    static constexpr std::size_t kMaxBodyBytes = 256 * 1024;
    // What a config file or a flag may set. Each request thread also holds a database connection, so a
    // mistyped count must not open thousands; a timeout past ten minutes only keeps dead clients; an
    // access token is checked without the database, so it must not outlive a day of revocations; a
    // session of more than ten years is a typo.
    static constexpr int kMaxThreads = 1024;
    static constexpr int kMaxTimeoutMs = 600'000;
    static constexpr std::int64_t kMaxAccessTokenLifetimeSeconds = 86'400;
    static constexpr std::int64_t kMaxRefreshTokenLifetimeDays = 3'650;

    // Reads a JSON object with any of: "listen" ("host:port"), "db", "keys", "devSignin",
    // "googleClientIds", "appleClientIds", "trustedProxies", "defaultCountry", "geoipV4", "geoipV6",
    // "rateLimitPerSecond", "rateLimitBurst", "threads", "readTimeoutMs", "writeTimeoutMs",
    // "keepAliveTimeoutMs", "logRequests", "accessTokenLifetimeSeconds", "refreshTokenLifetimeDays",
    // "analyticsWindowSeconds", "analyticsUserEvents", "analyticsUserBytes", "analyticsAddressEvents",
    // "analyticsAddressBytes", "analyticsRetentionDays".
    // Unknown members are an error, so a misspelt setting is noticed; so is a number out of its range
    // (threads 0..kMaxThreads, timeouts 1..kMaxTimeoutMs, token lifetimes from 1, rate limit from 0 and
    // burst from 1, analytics quotas and retention from 1 to the AnalyticsLimits maximums), each refusal naming the
    // setting and what it takes.
    Status LoadFile(const std::string& path);
    // "host:port", "[v6]:port" or ":port" (all addresses).
    Status SetListen(const std::string& listen);

    std::string KeyDirectory() const { return keyDirectory.empty() ? databasePath + "-keys" : keyDirectory; }
    std::string DevIdpKeyPath() const { return devIdpKeyPath.empty() ? KeyDirectory() + "/dev-idp-key.pem" : devIdpKeyPath; }
};

}  // namespace server
