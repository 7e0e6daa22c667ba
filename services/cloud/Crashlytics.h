#pragma once
// The crash log: lines and exceptions recorded by the game ("[FirebaseDB] ..." errors and the
// exceptions beside them), stored by the backend's crash endpoint.
//
// Lines are queued and uploaded when `crashBatchSize` wait, `crashFlushSeconds` after the first, on
// Flush (the app pausing) and when the App goes; an exception goes up at once, with the lines before
// it. Messages are cut to 4096 bytes (the backend's limit, at a UTF-8 character boundary).
//
// Threads: every call from any thread.
#include <mutex>
#include <string>
#include <string_view>

#include "services/cloud/BatchUploader.h"

namespace services::cloud {

class BackendConnection;

class Crashlytics {
public:
    static constexpr std::size_t kMaxMessageBytes = 4096;

    explicit Crashlytics(BackendConnection& connection);
    Crashlytics(const Crashlytics&) = delete;
    Crashlytics& operator=(const Crashlytics&) = delete;

    void SetUserId(std::string userId);
    void Log(std::string_view message);
    void RecordException(std::string_view text);
    void Flush();

private:
    void Add(const char* kind, std::string_view message, bool urgent);

    BackendConnection& mConnection;
    std::mutex mMutex;
    std::string mUserId;
    BatchUploader mUploader;
};

}  // namespace services::cloud
