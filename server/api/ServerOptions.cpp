/*
 * Fills the server's options from a JSON file and from a host:port text, checking type and range
 * before a value is stored. LoadFile walks the file's members and sends each one through a small
 * typed reader, and the "listen" setting goes through SetListen. Settings the file leaves out keep
 * their current values, so anything that should override the file has to be applied after it. The
 * first bad or unknown setting ends the load, while those before it stay applied, so options from
 * a failed load should be discarded.
 */
#include "server/api/ServerOptions.h"

#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/json/Parse.h"

namespace server {
namespace {

using engine::json::Value;

// `type` completes the sentence shown to the operator: for devSignin it reads "config: devSignin
// must be true or false".
Status Mistyped(const std::string& key, const std::string& type) {
    return {StatusCode::InvalidArgument, "config: " + key + " must be " + type};
}

// The file's list replaces the current one instead of adding to it, and an empty array clears it.
// On a bad element `out` keeps what was read so far: ["a", 5] fails with "a" already stored.
Status ReadStrings(const std::string& key, const Value& value, std::vector<std::string>& out) {
    if (!value.IsArray()) return Mistyped(key, "an array of strings");
    out.clear();
    for (const Value& element : value.Elements()) {
        if (!element.IsString()) return Mistyped(key, "an array of strings");
        out.push_back(element.AsString());
    }
    return Status::Ok();
}

}  // namespace

// Host and port are assigned only after the last check, so a refused text leaves both as they
// were.
Status ServerOptions::SetListen(const std::string& listen) {
    // Splits at the last colon, because an IPv6 host contains colons itself: "[::1]:8080" gives
    // "[::1]" and "8080".
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos) return {StatusCode::InvalidArgument, "listen must be host:port"};
    std::string hostPart = listen.substr(0, colon);
    const std::string portPart = listen.substr(colon + 1);
    // The brackets only separate an IPv6 address from the port; the host is stored without them,
    // so "[::1]" becomes "::1".
    if (hostPart.size() >= 2 && hostPart.front() == '[' && hostPart.back() == ']') {
        hostPart = hostPart.substr(1, hostPart.size() - 2);
    }
    // Digits only, so signs and spaces are refused. Five digits at most keeps std::stoi below from
    // overflowing and throwing, as the largest value it can meet is 99999.
    if (portPart.empty() || portPart.size() > 5 || portPart.find_first_not_of("0123456789") != std::string::npos) {
        return {StatusCode::InvalidArgument, "listen: the port must be a number 0-65535"};
    }
    const int number = std::stoi(portPart);
    // Catches what the length check lets through: "70000" has five digits but is no port. 0 is
    // accepted and makes Start ask the system for a free port.
    if (number > 65535) return {StatusCode::InvalidArgument, "listen: the port must be a number 0-65535"};
    // ":8080" has an empty host and listens on all IPv4 interfaces.
    host = hostPart.empty() ? "0.0.0.0" : hostPart;
    port = number;
    return Status::Ok();
}

Status ServerOptions::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {StatusCode::NotFound, "config: cannot read " + path};
    std::stringstream contents;
    contents << file.rdbuf();
    const engine::json::ParseResult parsed = engine::json::Parse(contents.str());
    if (!parsed) return {StatusCode::InvalidArgument, "config: " + path + ": " + parsed.error.Describe()};
    if (!parsed.value.IsObject()) return {StatusCode::InvalidArgument, "config: " + path + " must hold an object"};

    // Each reader below checks one member and writes the target field only if the value fits;
    // otherwise it returns the error that ends the loop.
    for (const engine::json::Member& member : parsed.value.Members()) {
        const std::string& key = member.key;
        const Value& value = member.value;
        Status status;
        auto text = [&](std::string& out) {
            if (!value.IsString()) return Mistyped(key, "a string");
            out = value.AsString();
            return Status::Ok();
        };
        // `out` is generic so that one reader serves integer fields of different widths. The range
        // is checked on the 64-bit value before the cast, so `max` must fit the target's type or
        // the cast could change the number.
        auto whole = [&](std::int64_t min, std::int64_t max, auto& out) {
            if (!value.IsInt() || value.AsInt64() < min || value.AsInt64() > max) {
                return Mistyped(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(value.AsInt64());
            return Status::Ok();
        };
        auto number = [&](double min, const char* what, double& out) {
            // The reader makes no nan or infinity, so the lower bound is the whole check.
            if (!value.IsNumber() || value.AsDouble() < min) return Mistyped(key, what);
            out = value.AsDouble();
            return Status::Ok();
        };
        // Takes JSON true and false only; 1 or "true" is refused.
        auto flag = [&](bool& out) {
            if (!value.IsBool()) return Mistyped(key, "true or false");
            out = value.AsBool();
            return Status::Ok();
        };
        if (key == "listen") {
            status = value.IsString() ? SetListen(value.AsString()) : Mistyped(key, "a string");
        } else if (key == "db") {
            status = text(databasePath);
        } else if (key == "keys") {
            status = text(keyDirectory);
        } else if (key == "devSignin") {
            status = flag(devSignin);
        } else if (key == "googleClientIds") {
            status = ReadStrings(key, value, googleClientIds);
        } else if (key == "appleClientIds") {
            status = ReadStrings(key, value, appleClientIds);
        } else if (key == "trustedProxies") {
            status = ReadStrings(key, value, trustedProxies);
        } else if (key == "defaultCountry") {
            // Only the type is checked here, not whether the text is a country code.
            status = text(defaultCountry);
        } else if (key == "geoipV4") {
            status = text(geoipV4Path);
        } else if (key == "geoipV6") {
            status = text(geoipV6Path);
        } else if (key == "rateLimitPerSecond") {
            status = number(0, "a number of requests a second, 0 (no limit) or more", rateLimitPerSecond);
        } else if (key == "rateLimitBurst") {
            // Below one request no client could ever be served.
            status = number(1, "a number of requests, 1 or more", rateLimitBurst);
        } else if (key == "threads") {
            // 0 is allowed and leaves the number of threads to Start.
            status = whole(0, kMaxThreads, threads);
        } else if (key == "readTimeoutMs") {
            // The lower bound of 1 keeps a zero timeout from reaching the HTTP server; the same
            // holds for the two timeouts below.
            status = whole(1, kMaxTimeoutMs, readTimeoutMs);
        } else if (key == "writeTimeoutMs") {
            status = whole(1, kMaxTimeoutMs, writeTimeoutMs);
        } else if (key == "keepAliveTimeoutMs") {
            status = whole(1, kMaxTimeoutMs, keepAliveTimeoutMs);
        } else if (key == "logRequests") {
            status = flag(logRequests);
        } else if (key == "accessTokenLifetimeSeconds") {
            status = whole(1, kMaxAccessTokenLifetimeSeconds, accessTokenLifetimeSeconds);
        } else if (key == "refreshTokenLifetimeDays") {
            status = whole(1, kMaxRefreshTokenLifetimeDays, refreshTokenLifetimeDays);
        } else if (key == "analyticsWindowSeconds") {
            status = whole(1, AnalyticsLimits::kMaxWindowSeconds, analyticsLimits.windowSeconds);
        } else if (key == "analyticsUserEvents") {
            status = whole(1, AnalyticsLimits::kMaxEvents, analyticsLimits.userEvents);
        } else if (key == "analyticsUserBytes") {
            status = whole(1, AnalyticsLimits::kMaxBytes, analyticsLimits.userBytes);
        } else if (key == "analyticsAddressEvents") {
            status = whole(1, AnalyticsLimits::kMaxEvents, analyticsLimits.addressEvents);
        } else if (key == "analyticsAddressBytes") {
            status = whole(1, AnalyticsLimits::kMaxBytes, analyticsLimits.addressBytes);
        } else if (key == "analyticsRetentionDays") {
            status = whole(1, AnalyticsLimits::kMaxRetentionDays, analyticsLimits.retentionDays);
        } else {
            // An unknown key is an error, so a misspelt setting cannot quietly leave its default
            // in force. A new option therefore needs its own branch above before a file may name
            // it.
            status = {StatusCode::InvalidArgument, "config: unknown setting " + key};
        }
        if (!status.IsOk()) return status;
    }
    return Status::Ok();
}

}  // namespace server
