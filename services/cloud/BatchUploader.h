#pragma once
// Internal to services/cloud: the queue behind analytics and the crash log. Items wait in memory and
// go up in one POST {"userId": ..., "<listKey>": [...]} when `batchSize` of them wait, `flushSeconds`
// after the first of a batch arrived, on Flush (the app pausing), for an urgent item at once, and a
// last time when the SDK stops.
//
// Limits: at most `maxPerUpload` items and about 200 KB of JSON per upload (the backend refuses
// bodies over 256 KB), items of one user id per upload; at most `maxQueued` items wait (the oldest go
// first, with a warning), and a single item over the upload size is dropped. One upload at a time. A
// transport failure, 429 or 5xx puts the items back for the next attempt; any other refusal drops them
// with an error line. Items the backend refused or trimmed one by one are logged as warnings.
//
// Threads: Add and Flush from any thread; uploads on the SDK thread.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "engine/json/Value.h"

namespace services::cloud {

class BackendConnection;

class BatchUploader {
public:
    struct Settings {
        std::string path;     // "/v1/analytics/events"
        std::string listKey;  // "events"
        std::string tag;      // "[CloudAnalytics]"
        int batchSize = 50;
        int maxPerUpload = 500;
        double flushSeconds = 30.0;
        std::size_t maxQueued = 1000;
    };

    static constexpr std::size_t kMaxUploadBytes = 200 * 1024;

    BatchUploader(BackendConnection& connection, Settings settings);
    BatchUploader(const BatchUploader&) = delete;
    BatchUploader& operator=(const BatchUploader&) = delete;

    void Add(std::string userId, engine::json::Value item, bool urgent = false);
    void Flush();

private:
    struct Item {
        std::string userId;
        engine::json::Value value;
        std::size_t bytes = 0;
    };

    void Upload();

    BackendConnection& mConnection;
    Settings mSettings;

    std::mutex mMutex;
    std::deque<Item> mQueue;
    bool mTimerArmed = false;
    bool mOverflowReported = false;

    // SDK thread only.
    bool mUploading = false;
    bool mUploadAgain = false;
};

}  // namespace services::cloud
