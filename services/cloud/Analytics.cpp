/*
 * Turns each logged event into a JSON object and hands it, with the user id of that moment, to a
 * BatchUploader that does the queueing and sending. The collection switch is an atomic and the
 * user id sits under a mutex, so logging can overlap with changes to either.
 */
#include "services/cloud/Analytics.h"

#include <utility>

#include "services/cloud/BackendConnection.h"

namespace services::cloud {

using engine::json::Value;

namespace {

BatchUploader::Settings UploaderSettings(const CloudOptions& options) {
    BatchUploader::Settings settings;
    settings.path = "/v1/analytics/events";
    settings.listKey = "events";
    settings.tag = "[CloudAnalytics]";
    settings.batchSize = options.analyticsBatchSize;
    settings.maxPerUpload = 500;
    settings.flushSeconds = options.analyticsFlushSeconds;
    settings.maxQueued = 5000;
    return settings;
}

}  // namespace

Analytics::Analytics(BackendConnection& connection)
    : mConnection(connection), mUploader(connection, UploaderSettings(connection.Options())) {}

void Analytics::SetUserId(std::string userId) {
    std::lock_guard lock(mMutex);
    mUserId = std::move(userId);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { mEnabled.store(enabled); }

void Analytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    // Checked before anything is built: an event logged while collection is off is gone, and
    // switching it on later does not bring it back.
    if (!mEnabled.load()) return;
    Value params = Value::MakeObject();
    for (const Parameter& parameter : parameters) params.Set(parameter.name, parameter.value);
    Value event = Value::MakeObject();
    event.Set("name", name);
    event.Set("params", std::move(params));
    event.Set("timeMs", mConnection.NowMs());
    std::string userId;
    {
        // The lock covers just the copy, so the uploader is never called with mMutex held.
        std::lock_guard lock(mMutex);
        userId = mUserId;
    }
    mUploader.Add(std::move(userId), std::move(event));
}

void Analytics::Flush() { mUploader.Flush(); }

}  // namespace services::cloud
