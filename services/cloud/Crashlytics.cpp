/*
 * Turns log lines and exceptions into JSON entries and hands them to a batch uploader, which owns
 * the queue and the sending. Both kinds take the same path and differ only in their kind text and
 * the urgent flag. The user id is the state shared between calls, guarded by the mutex.
 */
#include "services/cloud/Crashlytics.h"

#include <utility>

#include "services/cloud/BackendConnection.h"

namespace services::cloud {
namespace {

using engine::json::Value;

BatchUploader::Settings UploaderSettings(const CloudOptions& options) {
    BatchUploader::Settings settings;
    settings.path = "/v1/analytics/crashes";
    settings.listKey = "entries";
    settings.tag = "[CloudCrashlytics]";
    settings.batchSize = options.crashBatchSize;
    settings.maxPerUpload = 100;
    settings.flushSeconds = options.crashFlushSeconds;
    settings.maxQueued = 500;
    return settings;
}

// The first `limit` bytes, without a split UTF-8 sequence at the end.
std::string_view Cut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Steps back while the first dropped byte is a continuation byte. With limit 4096 and a
    // three-byte character starting at 4095, `end` moves to 4095 and the whole character is
    // dropped.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

Crashlytics::Crashlytics(BackendConnection& connection)
    : mConnection(connection), mUploader(connection, UploaderSettings(connection.Options())) {}

// Affects entries added from now on; those already handed to the uploader keep the id they were
// added with.
void Crashlytics::SetUserId(std::string userId) {
    std::lock_guard lock(mMutex);
    mUserId = std::move(userId);
}

void Crashlytics::Log(std::string_view message) { Add("log", message, false); }

void Crashlytics::RecordException(std::string_view text) { Add("exception", text, true); }

void Crashlytics::Flush() { mUploader.Flush(); }

void Crashlytics::Add(const char* kind, std::string_view message, bool urgent) {
    Value entry = Value::MakeObject();
    entry.Set("kind", kind);
    entry.Set("message", Cut(message, kMaxMessageBytes));
    entry.Set("timeMs", mConnection.NowMs());
    std::string userId;
    {
        // The id is copied under the lock and the lock released before the uploader is called, so
        // mMutex is never held during its work.
        std::lock_guard lock(mMutex);
        userId = mUserId;
    }
    mUploader.Add(std::move(userId), std::move(entry), urgent);
}

}  // namespace services::cloud
