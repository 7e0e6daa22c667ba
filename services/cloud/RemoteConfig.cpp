/*
 * Keeps three layers of settings: defaults, active values and fetched values. The constructor
 * loads the active values from disk, FetchAsync fills mFetched, and ActivateAsync copies that into
 * mActive and saves it. GetValue reads the active values before the defaults and never the fetched
 * ones. Fetching and activating run as posted work, and one mutex guards the layers, since reads
 * may come from other threads.
 */
#include "services/cloud/RemoteConfig.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Writer.h"
#include "services/cloud/BackendConnection.h"
#include "services/cloud/CloudTaskSource.h"

namespace services::cloud {
namespace {

using engine::json::Value;

constexpr const char* kFileName = "cloud_remote_config.json";

// How a default or a backend value reads as text.
std::string TextOf(const Value& value) {
    // Strings are taken directly because Dump would add quotes. The number 119 becomes "119" and
    // true becomes "true", so all layers hold plain text.
    if (value.IsString()) return value.AsString();
    if (value.IsBool()) return value.AsBool() ? "true" : "false";
    return engine::json::Dump(value);
}

}  // namespace

RemoteConfig::RemoteConfig(BackendConnection& connection)
    : mConnection(connection), mFile(connection.Options().dataDirectory, kFileName) {
    LoadActive();
}

// Without a file this returns silently, as on a first run; an unreadable one is logged. Either way
// mActive stays empty and reads fall through to the defaults.
void RemoteConfig::LoadActive() {
    const std::optional<std::string> text = mFile.Read();
    if (!text) return;
    const engine::json::ParseResult parsed = engine::json::Parse(*text);
    const Value* values = parsed ? parsed.value.Find("values") : nullptr;
    if (values == nullptr || !values->IsObject()) {
        engine::Log::Warning("[CloudRemoteConfig]>>the stored values are unreadable; using the defaults");
        return;
    }
    std::lock_guard lock(mMutex);
    // A file without a version still loads; the empty version makes the next fetch unconditional.
    mActive.version = parsed.value.Find("version") ? parsed.value.Find("version")->AsString() : std::string();
    for (const engine::json::Member& member : values->Members()) mActive.values[member.key] = TextOf(member.value);
}

// Values are written as JSON strings, which TextOf returns unchanged on loading. A saved snapshot
// therefore compares equal to the same one fetched after a restart.
void RemoteConfig::SaveActive(const Snapshot& active) const {
    Value values = Value::MakeObject();
    for (const auto& [key, text] : active.values) values.Set(key, text);
    Value json = Value::MakeObject();
    json.Set("version", active.version);
    json.Set("values", std::move(values));
    mFile.Write(engine::json::Dump(json));
}

CloudTask<void> RemoteConfig::SetDefaultsAsync(const Value& defaults) {
    CloudTaskSource<void> source(&mConnection.MainThread());
    if (!defaults.IsObject()) {
        source.SetException({ErrorCode::InvalidArgument, "the defaults must be an object of key and value", 0});
        return source.Task();
    }
    {
        std::lock_guard lock(mMutex);
        // The earlier defaults go entirely, so a key absent from the new object no longer has one.
        mDefaults.clear();
        for (const engine::json::Member& member : defaults.Members()) mDefaults[member.key] = TextOf(member.value);
    }
    source.SetResult();
    return source.Task();
}

CloudTask<void> RemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    CloudTaskSource<void> source(&mConnection.MainThread());
    // The default of 43200 seconds becomes 43,200,000 ms. With 0, the age test below fails even
    // for a fetch made in the same millisecond, so the backend is asked.
    const auto cacheMs = static_cast<std::int64_t>(cacheExpirationSeconds * 1000.0);
    mConnection.Post([this, source, cacheMs] {
        std::string version;
        {
            std::lock_guard lock(mMutex);
            if (mFetched && mConnection.NowMs() - mFetchedAtMs < cacheMs) {
                source.SetResult();
                return;
            }
            // Names the newest values held, fetched before active, because a 304 reply lets the
            // handler reuse exactly those.
            version = mFetched ? mFetched->version : mActive.version;
        }
        std::vector<engine::HttpHeader> headers;
        // An entity tag is quoted in HTTP, so version 7 is sent as "7" with its quotes.
        if (!version.empty()) headers.push_back({"If-None-Match", "\"" + version + "\""});
        mConnection.Get("/v1/config", std::move(headers), [this, source](const BackendReply& reply) {
            // A failure leaves mFetched and its time untouched, so earlier values can still be
            // activated and the cache window is not extended.
            if (!reply.ok) {
                source.SetFailure(reply.error);
                return;
            }
            Snapshot fetched;
            if (reply.httpStatus == 304) {
                std::lock_guard lock(mMutex);
                // A 304 carries no values. Copying mActive when nothing was fetched yet also sets
                // mFetched, which lets later calls use the cache window.
                fetched = mFetched ? *mFetched : mActive;
            } else {
                const Value* versionJson = reply.json.Find("version");
                const Value* values = reply.json.Find("values");
                if (versionJson == nullptr || !versionJson->IsString() || values == nullptr || !values->IsObject()) {
                    source.SetException({ErrorCode::Internal,
                                         "the backend's configuration reply lacks its version or values",
                                         reply.httpStatus});
                    return;
                }
                fetched.version = versionJson->AsString();
                for (const engine::json::Member& member : values->Members()) {
                    fetched.values[member.key] = TextOf(member.value);
                }
            }
            {
                std::lock_guard lock(mMutex);
                mFetched = std::move(fetched);
                // Also renewed after a 304, so confirmed values count as fresh from now.
                mFetchedAtMs = mConnection.NowMs();
            }
            source.SetResult();
        });
    });
    return source.Task();
}

// Does not wait for a fetch under way: it takes what mFetched holds when its turn comes. To
// activate new values, call it once the fetch's task has completed.
CloudTask<bool> RemoteConfig::ActivateAsync() {
    CloudTaskSource<bool> source(&mConnection.MainThread());
    mConnection.Post([this, source] {
        Snapshot active;
        {
            std::lock_guard lock(mMutex);
            // mFetched is kept after activation, so a second call without a newer fetch finds both
            // equal and answers false.
            if (!mFetched || *mFetched == mActive) {
                source.SetResult(false);
                return;
            }
            mActive = *mFetched;
            // The copy lets SaveActive write the file after the lock is released, so GetValue does
            // not wait for the disk.
            active = mActive;
        }
        SaveActive(active);
        source.SetResult(true);
    });
    return source.Task();
}

// Presence decides, not content: an active value of "" still hides a default for the same key. The
// result holds its own key text, so the caller's view may expire.
ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mMutex);
    if (auto found = mActive.values.find(std::string(key)); found != mActive.values.end()) {
        return ConfigValue(std::string(key), found->second, ValueSource::RemoteValue);
    }
    if (auto found = mDefaults.find(key); found != mDefaults.end()) {
        return ConfigValue(std::string(key), found->second, ValueSource::DefaultValue);
    }
    return ConfigValue(std::string(key), {}, ValueSource::StaticValue);
}

}  // namespace services::cloud
