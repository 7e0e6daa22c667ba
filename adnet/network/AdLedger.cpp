/*
 * Keeps the ads handed out and the events reported for them in an SQLite database. Open creates
 * the tables or refuses a file with a newer schema version. AddAd writes an ad's row, which FindAd
 * and AddEvent later look up by id through the same query and ReadAd. AddEvent lets the caller's
 * rule decide before it writes, and Report counts both tables. Units, outcomes and events are
 * stored by name, so those names are part of the file format.
 */
#include "adnet/network/AdLedger.h"

#include "adnet/network/AdnetLog.h"

namespace adnet {
namespace {

constexpr std::int64_t kSchemaVersion = 1;

// One text for both readers of an ad, so each connection prepares it once.
constexpr const char* kSelectAd =
    "SELECT id, app_key, unit, outcome, placement, requested_ms, picture_fails FROM ad WHERE id = ?";

// Runs at each opening of a ledger that is not newer, hence IF NOT EXISTS. The key (ad_id, event)
// lets an ad hold each event once, and as ad_id comes first it also serves the search for one ad's
// events.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS ad (
    id TEXT PRIMARY KEY,
    app_key TEXT NOT NULL,
    unit TEXT NOT NULL,
    outcome TEXT NOT NULL,
    placement TEXT NOT NULL DEFAULT '',
    requested_ms INTEGER NOT NULL,
    picture_fails INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ad_event (
    ad_id TEXT NOT NULL REFERENCES ad (id),
    event TEXT NOT NULL,
    at_ms INTEGER NOT NULL,
    PRIMARY KEY (ad_id, event)
) WITHOUT ROWID;
)sql";

using server::SqliteConnection;
using server::SqliteStatement;
using server::Status;
using server::StatusCode;

// Columns are read by position, so this must follow the column order of kSelectAd. A stored unit
// or outcome name that is not recognised reads as Banner or NoFill.
AdRecord ReadAd(const SqliteStatement& row) {
    AdRecord ad;
    ad.id = row.Text(0);
    ad.appKey = row.Text(1);
    ad.unit = AdUnitFromName(row.Text(2)).value_or(AdUnit::Banner);
    ad.outcome = AdOutcomeFromName(row.Text(3)).value_or(AdOutcome::NoFill);
    ad.placement = row.Text(4);
    ad.requestedMs = row.Int64(5);
    ad.pictureFails = row.Int64(6) != 0;
    return ad;
}

}  // namespace

server::Result<std::unique_ptr<AdLedger>> AdLedger::Open(const std::string& path, int connections) {
    std::unique_ptr<AdLedger> ledger(new AdLedger());
    if (Status opened =
            ledger->mDatabase.Open(path, connections < 1 ? 1 : connections, server::SqliteDatabase::Missing::Create);
        !opened.IsOk()) {
        AdnetLog("adnet.ledger_open_failed").Add("path", path).Add("error", opened.Message()).Error();
        return Status(opened.Code(), "cannot open the ledger " + path + ": " + opened.Message());
    }
    // Lives outside the lambda because a newer file is refused only after Write returns. A new
    // file reads 0, gets the tables and becomes version 1; a file at 1 goes through the same steps
    // unchanged; a file at 2 returns before anything is written and ends in FailedPrecondition.
    std::int64_t version = -1;
    Status status = ledger->mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement read = connection.Prepare("PRAGMA user_version");
        if (read.Step() != SqliteStatement::StepResult::Row) return read.Fail("ledger.version");
        version = read.Int64(0);
        if (version > kSchemaVersion) return Status::Ok();
        if (!connection.Exec(kSchema)) return Status(StatusCode::Internal, "cannot create the ledger's tables");
        return connection.Exec("PRAGMA user_version = 1")
                   ? Status::Ok()
                   : Status(StatusCode::Internal, "cannot set the ledger's version");
    });
    if (!status.IsOk()) return status;
    if (version > kSchemaVersion) {
        return Status(
            StatusCode::FailedPrecondition,
            "the ledger " + path + " was written by a newer network (version " + std::to_string(version) + ")");
    }
    return ledger;
}

Status AdLedger::AddAd(const AdRecord& ad) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement insert = connection.Prepare(
            "INSERT INTO ad (id, app_key, unit, outcome, placement, requested_ms, picture_fails) VALUES (?, ?, ?, ?, "
            "?, ?, ?)");
        // Parameters count from 1, while the columns in ReadAd count from 0. The names are wrapped
        // in string_view to be bound as text, and the flag is stored as 0 or 1 because SQLite has
        // no boolean type. A second ad with the same id breaks the primary key and comes back as a
        // failure.
        insert.Bind(1, ad.id).Bind(2, ad.appKey).Bind(3, std::string_view(AdUnitName(ad.unit)));
        insert.Bind(4, std::string_view(AdOutcomeName(ad.outcome))).Bind(5, ad.placement).Bind(6, ad.requestedMs);
        insert.Bind(7, ad.pictureFails ? 1 : 0);
        return insert.Run() ? Status::Ok() : insert.Fail("ad.insert");
    });
}

server::Result<AdRecord> AdLedger::FindAd(const std::string& id) {
    return mDatabase.Read([&](SqliteConnection& connection) -> server::Result<AdRecord> {
        SqliteStatement select = connection.Prepare(kSelectAd);
        select.Bind(1, id);
        // The id is the primary key, so there is at most one row and a single Step settles it. An
        // error leaves the switch and is reported below it.
        switch (select.Step()) {
            case SqliteStatement::StepResult::Row: return ReadAd(select);
            case SqliteStatement::StepResult::Done: return Status(StatusCode::NotFound, "no such ad");
            case SqliteStatement::StepResult::Error: break;
        }
        return select.Fail("ad.select");
    });
}

// Reads the ad and its earlier events, asks the rule, then inserts, all within one Write call on
// one connection. When the rule refuses, its status goes back unchanged and nothing has been
// written.
Status AdLedger::AddEvent(const std::string& id, AdEvent event, const std::string& placement, std::int64_t atMs,
                          const EventRule& rule) {
    return mDatabase.Write([&](SqliteConnection& connection) -> Status {
        SqliteStatement select = connection.Prepare(kSelectAd);
        select.Bind(1, id);
        const SqliteStatement::StepResult found = select.Step();
        if (found == SqliteStatement::StepResult::Error) return select.Fail("ad.select");
        if (found == SqliteStatement::StepResult::Done) return Status(StatusCode::NotFound, "no such ad");
        const AdRecord ad = ReadAd(select);

        std::vector<AdEvent> earlier;
        // Earliest first by reported time. Events with the same at_ms come in no promised order,
        // so a rule should not depend on which of them leads.
        SqliteStatement events = connection.Prepare("SELECT event FROM ad_event WHERE ad_id = ? ORDER BY at_ms");
        events.Bind(1, id);
        SqliteStatement::StepResult step;
        while ((step = events.Step()) == SqliteStatement::StepResult::Row) {
            // A stored name that is no known event is left out of what the rule sees.
            if (std::optional<AdEvent> kind = AdEventFromName(events.Text(0))) earlier.push_back(*kind);
        }
        if (step == SqliteStatement::StepResult::Error) return events.Fail("ad_event.select");

        if (Status allowed = rule(ad, earlier); !allowed.IsOk()) return allowed;

        SqliteStatement insert = connection.Prepare("INSERT INTO ad_event (ad_id, event, at_ms) VALUES (?, ?, ?)");
        insert.Bind(1, id).Bind(2, std::string_view(AdEventName(event))).Bind(3, atMs);
        if (!insert.Run()) {
            // The table's key catches a repeat even if the rule let it pass: a second "reward" for
            // the same ad gives AlreadyExists, which the caller can tell from a database failure.
            if (insert.FailedOnConstraint()) {
                return Status(StatusCode::AlreadyExists,
                              std::string("the ") + AdEventName(event) + " of this ad is already recorded");
            }
            return insert.Fail("ad_event.insert");
        }
        // The placement belongs to the ad, not to the event. An impression with "shop" followed by
        // a close without a placement leaves "shop", and Report counts both there; a later event
        // naming another placement moves the ad's earlier events along with it. It comes after the
        // insert, so a repeated event returns before it can change the placement.
        if (!placement.empty()) {
            SqliteStatement update = connection.Prepare("UPDATE ad SET placement = ? WHERE id = ?");
            update.Bind(1, placement).Bind(2, id);
            if (!update.Run()) return update.Fail("ad.placement");
        }
        return Status::Ok();
    });
}

server::Result<AdReport> AdLedger::Report() {
    return mDatabase.Snapshot([&](SqliteConnection& connection) -> server::Result<AdReport> {
        AdReport report;
        // A comparison is 1 or 0 in SQLite, so SUM counts the matches: three ads, two filled and
        // one not, give 3, 2, 1, 0, 0. A group has at least one row, so no sum is NULL. The quoted
        // names must equal those AddAd stores.
        SqliteStatement requests = connection.Prepare(
            "SELECT app_key, unit, COUNT(*), SUM(outcome = 'filled'), SUM(outcome = 'no_fill'), "
            "SUM(outcome = 'load_failed'), SUM(outcome = 'garbled') FROM ad GROUP BY app_key, unit "
            "ORDER BY app_key, unit");
        SqliteStatement::StepResult step;
        while ((step = requests.Step()) == SqliteStatement::StepResult::Row) {
            RequestRow row;
            row.appKey = requests.Text(0);
            row.unit = AdUnitFromName(requests.Text(1)).value_or(AdUnit::Banner);
            row.requests = requests.Int64(2);
            row.filled = requests.Int64(3);
            row.noFill = requests.Int64(4);
            row.loadFailed = requests.Int64(5);
            row.garbled = requests.Int64(6);
            report.requests.push_back(std::move(row));
        }
        if (step == SqliteStatement::StepResult::Error) return requests.Fail("ad.report");

        // The inner join drops ads without events, so a key whose ads were never reported on
        // appears in the request rows alone.
        SqliteStatement events = connection.Prepare(
            "SELECT ad.app_key, ad.placement, ad.unit, ad_event.event, COUNT(*) FROM ad_event "
            "JOIN ad ON ad.id = ad_event.ad_id GROUP BY ad.app_key, ad.placement, ad.unit, ad_event.event "
            "ORDER BY ad.app_key, ad.placement, ad.unit");
        while ((step = events.Step()) == SqliteStatement::StepResult::Row) {
            const std::string appKey = events.Text(0);
            const std::string placement = events.Text(1);
            const AdUnit unit = AdUnitFromName(events.Text(2)).value_or(AdUnit::Banner);
            // The query gives one row per event, and this gathers neighbours with the same key,
            // placement and unit into one PlacementRow. That relies on the ORDER BY; without it
            // one placement could be split over several rows.
            if (report.placements.empty() || report.placements.back().appKey != appKey ||
                report.placements.back().placement != placement || report.placements.back().unit != unit) {
                report.placements.push_back(PlacementRow{appKey, placement, unit, {}});
            }
            if (std::optional<AdEvent> kind = AdEventFromName(events.Text(3))) {
                // The slot is the enum's own value, so Impression is 0 and Click is 1. The
                // grouping yields an event once per placement row, which is why the count is
                // assigned and not added.
                report.placements.back().events[static_cast<std::size_t>(*kind)] = events.Int64(4);
            }
        }
        if (step == SqliteStatement::StepResult::Error) return events.Fail("ad_event.report");
        return report;
    });
}

}  // namespace adnet
