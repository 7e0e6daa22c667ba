/*
 * Backs the AnalyticsStore interface with a SQLite database that is held by reference and so must
 * outlive the store, and sets how many rows one pruning transaction may delete.
 */
#pragma once
#include "server/storage/AnalyticsStore.h"

namespace server {

class SqliteDatabase;

class SqliteAnalyticsStore final : public AnalyticsStore {
public:
    // Rows one pruning transaction deletes at most.
    static constexpr std::int64_t kPruneChunkRows = 5'000;

    explicit SqliteAnalyticsStore(SqliteDatabase& database) : mDatabase(database) {}

    Status AppendEvents(const std::vector<AnalyticsEvent>& events) override;
    Status AppendCrashes(const std::vector<CrashEntry>& entries) override;
    Result<AnalyticsCounts> Counts() override;
    Status PruneBefore(std::int64_t cutoffMs) override;

private:
    SqliteDatabase& mDatabase;
};

}  // namespace server
