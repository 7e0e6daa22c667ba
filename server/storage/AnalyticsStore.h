#pragma once
// Analytics events and crash-reporter entries as received, already checked against the limits.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/base/Result.h"

namespace server {

struct AnalyticsEvent {
    std::string name;
    std::string paramsJson;  // compact JSON object
    std::string userId;
    std::int64_t clientMs = 0;
    std::int64_t receivedMs = 0;
};

struct CrashEntry {
    std::string kind;  // "log" or "exception"
    std::string message;
    std::string userId;
    std::int64_t clientMs = 0;
    std::int64_t receivedMs = 0;
};

struct AnalyticsCounts {
    std::vector<std::pair<std::string, std::int64_t>> events;  // by name, most frequent first
    std::int64_t crashLogs = 0;
    std::int64_t crashExceptions = 0;
};

class AnalyticsStore {
public:
    virtual ~AnalyticsStore() = default;

    virtual Status AppendEvents(const std::vector<AnalyticsEvent>& events) = 0;
    virtual Status AppendCrashes(const std::vector<CrashEntry>& entries) = 0;
    virtual Result<AnalyticsCounts> Counts() = 0;
    // Deletes the events and crash entries received before `cutoffMs`.
    virtual Status PruneBefore(std::int64_t cutoffMs) = 0;
};

}  // namespace server
