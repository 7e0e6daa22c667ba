#pragma once
// Every ad request and every report about it, in one SQLite file (the backend's SQLite wrapper: WAL,
// a pool of connections, writes serialized). Tables: ad (one row per request) and ad_event (one row
// per ad and kind of event, so nothing is counted twice).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet/network/AdEvent.h"
#include "adnet/network/AdRecord.h"
#include "adnet/network/AdReport.h"
#include "server/base/Result.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace adnet {

class AdLedger {
public:
    // Decides, inside the write, whether `event` may be recorded for `ad` given the events it already
    // has; answers the refusal otherwise.
    using EventRule = std::function<server::Status(const AdRecord& ad, const std::vector<AdEvent>& earlier)>;

    // Creates the file and its tables if needed; refuses a file written by a newer network.
    static server::Result<std::unique_ptr<AdLedger>> Open(const std::string& path, int connections);

    server::Status AddAd(const AdRecord& ad);
    // NotFound for an id the ledger has never given out.
    server::Result<AdRecord> FindAd(const std::string& id);
    // Checks `rule` and records the event in one transaction, so two reports racing for the same ad
    // cannot both pass. `placement`, when not empty, becomes the ad's placement.
    server::Status AddEvent(const std::string& id, AdEvent event, const std::string& placement, std::int64_t atMs,
                            const EventRule& rule);
    server::Result<AdReport> Report();

private:
    AdLedger() = default;

    server::SqliteDatabase mDatabase;
};

}  // namespace adnet
