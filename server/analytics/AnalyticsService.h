#pragma once
// Batched analytics events and crash-reporter entries, checked against the limits the big
// analytics services use, so events that pass here would pass there too:
//   - at most kMaxEventsPerBatch events / kMaxCrashesPerBatch crash entries per upload (more: the
//     whole batch is refused);
//   - event and parameter names 1..40 characters, a letter first, then letters, digits and '_';
//     not starting with "firebase_", "google_" or "ga_" (reserved);
//   - at most 25 parameters per event; values are strings, integers or reals;
//   - string values longer than 100 characters are trimmed to 100 (and reported); crash messages
//     longer than 4096 bytes likewise.
// An event that breaks a rule is refused alone, with its index and the reason; the rest are stored.
// What a batch would store counts against its player's and its address's quota (AnalyticsLimits); a
// batch past either is refused whole. Stored rows older than the retention are pruned as uploads
// arrive, at most once an hour.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Value.h"
#include "server/analytics/AnalyticsLimits.h"
#include "server/analytics/AnalyticsQuota.h"
#include "server/base/Clock.h"
#include "server/base/Result.h"
#include "server/storage/AnalyticsStore.h"

namespace server {

struct BatchReport {
    struct Note {
        std::size_t index = 0;
        std::string text;  // the reason for a refusal, or the trimmed parameter's name
    };
    std::size_t accepted = 0;
    std::vector<Note> rejected;
    std::vector<Note> trimmed;
};

class AnalyticsService {
public:
    static constexpr std::size_t kMaxEventsPerBatch = 500;
    static constexpr std::size_t kMaxCrashesPerBatch = 100;
    static constexpr std::size_t kMaxNameLength = 40;
    static constexpr std::size_t kMaxParameters = 25;
    static constexpr std::size_t kMaxValueLength = 100;  // characters (code points)
    static constexpr std::size_t kMaxUserIdBytes = 256;
    static constexpr std::size_t kMaxCrashMessageBytes = 4096;

    static constexpr std::int64_t kPruneIntervalMs = 3'600'000;

    AnalyticsService(AnalyticsStore& store, const Clock& clock, const AnalyticsLimits& limits = {});

    // `body`: {"userId": "...", "events": [{"name", "params": {...}, "timeMs"}]}. `clientAddress`: whose
    // quota the batch counts against besides its player's; empty when unknown.
    Result<BatchReport> IngestEvents(const engine::json::Value& body, const std::string& clientAddress);
    // `body`: {"userId": "...", "entries": [{"kind": "log" | "exception", "message", "timeMs"}]}.
    Result<BatchReport> IngestCrashes(const engine::json::Value& body, const std::string& clientAddress);

    // A name as events and parameters must have it; empty when fine, else why not.
    static std::string CheckName(const std::string& name);

private:
    // RESOURCE_EXHAUSTED, naming the quota, when `events` and `bytes` would not fit; charged otherwise.
    Status Admit(const std::string& userId, const std::string& clientAddress, std::int64_t events, std::int64_t bytes,
                 std::int64_t nowMs);
    void PruneIfDue(std::int64_t nowMs);

    AnalyticsStore& mStore;
    const Clock& mClock;
    const AnalyticsLimits mLimits;
    AnalyticsQuota mQuota;
    std::atomic<std::int64_t> mNextPruneMs{0};
};

}  // namespace server
