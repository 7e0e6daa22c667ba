#pragma once
// Analytics events: a user id, a collection switch, events with parameters, sent in batches.
//
//   analytics.SetUserId(deviceId);
//   analytics.SetAnalyticsCollectionEnabled(true);
//   analytics.LogEvent(Analytics::kEventLogin);
//   analytics.LogEvent("ADS_REWARD_COMPLETE", {{"location", "home"}});
//
// Events are stamped with the time they were logged and the user id set then, queued, and uploaded
// when `analyticsBatchSize` wait, `analyticsFlushSeconds` after the first of a batch, on Flush (the
// App calls it when the app pauses) and when the App goes. While collection is off, events are
// dropped. The backend checks the limits (names 1-40 characters, a letter first, no "firebase_",
// "google_" or "ga_" prefix; at most 25 parameters; string values trimmed to 100 characters) and
// refuses or trims event by event; those notes are logged as warnings ("[CloudAnalytics]").
//
// Threads: every call from any thread.
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/cloud/BatchUploader.h"
#include "services/cloud/Parameter.h"

namespace services::cloud {

class BackendConnection;

class Analytics {
public:
    // The predefined sign-in event.
    static constexpr const char* kEventLogin = "login";

    explicit Analytics(BackendConnection& connection);
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // At most 256 bytes (the backend refuses longer ones); empty for none.
    void SetUserId(std::string userId);
    void SetAnalyticsCollectionEnabled(bool enabled);
    bool IsAnalyticsCollectionEnabled() const { return mEnabled.load(); }

    void LogEvent(std::string_view name);
    // A parameter named twice keeps its last value.
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    // Uploads what waits now.
    void Flush();

private:
    BackendConnection& mConnection;
    std::atomic<bool> mEnabled{true};
    std::mutex mMutex;
    std::string mUserId;
    BatchUploader mUploader;
};

}  // namespace services::cloud
