/*
 * Turns a parsed upload into rows for the store. A bad user id or list fails the whole batch
 * first; then each item is checked alone, and refusals and cuts are noted in the report. The
 * surviving rows are charged to the quota by Admit, old rows are pruned if due, and the batch is
 * appended in one call. Events and crash entries go through the same quota object and prune timer,
 * so both kinds draw on one allowance.
 */
#include "server/analytics/AnalyticsService.h"

#include "server/base/LogLine.h"

namespace server {
namespace {

using engine::json::Member;
using engine::json::Type;
using engine::json::Value;

// Cuts `text` (valid UTF-8: the JSON parser let it through) after `maxCharacters` code points.
bool TrimToCharacters(std::string& text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xc0) == 0x80) continue;  // a continuation byte
        // Tested on a lead byte before it is counted, so the cut falls in front of a whole
        // character and a text of exactly maxCharacters stays untouched. With a limit of 2, "aéb"
        // (4 bytes) is cut at byte 3 and leaves "aé".
        if (characters == maxCharacters) {
            text.resize(i);
            return true;
        }
        ++characters;
    }
    return false;
}

// Cuts at most `maxBytes`, backing off to a character boundary.
bool TrimToBytes(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return false;
    // text[end] is the first byte to drop, and it exists because the text is longer than maxBytes.
    // If it is a continuation byte, its character straddles the cut and must go entirely: with a
    // limit of 4, "abcé" (5 bytes) backs off to 3 and leaves "abc".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    text.resize(end);
    return true;
}

Result<std::string> UserIdOf(const Value& body) {
    if (!body.IsObject()) return Status(StatusCode::InvalidArgument, "the body must be an object");
    const Value* userId = body.Find("userId");
    // A missing id is accepted as an empty one; Admit then charges no player share.
    if (!userId) return std::string();
    if (!userId->IsString()) return Status(StatusCode::InvalidArgument, "userId must be a string");
    if (userId->AsStringView().size() > AnalyticsService::kMaxUserIdBytes) {
        return Status(StatusCode::InvalidArgument, "userId is longer than 256 bytes");
    }
    return userId->AsString();
}

// The result points into `body`, so it must not be used after `body` is gone. An empty array is
// accepted.
Result<const Value*> ListOf(const Value& body, const char* key, std::size_t limit) {
    const Value* list = body.Find(key);
    if (!list || !list->IsArray()) return Status(StatusCode::InvalidArgument, std::string(key) + " must be an array");
    if (list->Size() > limit) {
        return Status(StatusCode::InvalidArgument,
                      std::string("at most ") + std::to_string(limit) + " " + key + " per upload");
    }
    return list;
}

std::int64_t TimeOf(const Value& item, std::int64_t fallback) {
    // A missing or non-integer time does not refuse the item; it takes the fallback instead.
    const Value* time = item.Find("timeMs");
    return time && time->IsInt() ? time->AsInt64() : fallback;
}

}  // namespace

// The store and clock are held by reference and must outlive the service, while the limits are
// copied. The quota works in milliseconds, hence the factor: 3,600 s becomes 3,600,000.
AnalyticsService::AnalyticsService(AnalyticsStore& store, const Clock& clock, const AnalyticsLimits& limits)
    : mStore(store), mClock(clock), mLimits(limits), mQuota(limits.windowSeconds * 1000) {}

Status AnalyticsService::Admit(const std::string& userId, const std::string& clientAddress, std::int64_t events,
                               std::int64_t bytes, std::int64_t nowMs) {
    // With nothing accepted there are no bytes either, so no empty spend is queued in the quota.
    if (events == 0) return Status::Ok();
    std::vector<AnalyticsQuota::Share> shares;
    // Filled in step with `shares`, so the index Take answers picks the matching words for the
    // message.
    std::vector<const char*> whose;
    if (!clientAddress.empty()) {
        // The prefixes keep the two kinds of key apart in one map: a userId that reads like an
        // address still gets its own total. The address comes first, so it is the one named when
        // both are over.
        shares.push_back({"address " + clientAddress, mLimits.addressEvents, mLimits.addressBytes});
        whose.push_back("this address");
    }
    if (!userId.empty()) {
        shares.push_back({"user " + userId, mLimits.userEvents, mLimits.userBytes});
        whose.push_back("this userId");
    }
    const int refused = mQuota.Take(shares, events, bytes, nowMs);
    if (refused < 0) return Status::Ok();
    const AnalyticsQuota::Share& share = shares[static_cast<std::size_t>(refused)];
    return Status(StatusCode::ResourceExhausted,
                  std::string("analytics quota: ") + whose[static_cast<std::size_t>(refused)] + " may store at most " +
                      std::to_string(share.maxEvents) + " events and " + std::to_string(share.maxBytes) + " bytes in " +
                      std::to_string(mLimits.windowSeconds) + " s: try again later");
}

// One upload in an hour pays for the delete; the others race past on the atomic.
void AnalyticsService::PruneIfDue(std::int64_t nowMs) {
    std::int64_t due = mNextPruneMs.load();
    // Of several threads that read the same due time, one exchange succeeds; the others find the
    // value changed and return. The timer starts at 0, so the first upload prunes. The next slot
    // is claimed before the delete runs, so a failed prune is tried again only after the interval.
    if (nowMs < due || !mNextPruneMs.compare_exchange_strong(due, nowMs + kPruneIntervalMs)) return;
    // 90 days are 7,776,000,000 ms, more than 32 bits hold, so this must stay 64-bit arithmetic.
    const std::int64_t cutoffMs = nowMs - mLimits.retentionDays * 86'400'000;
    // A failure is only logged, since the upload that happened to trigger the prune does not
    // depend on it.
    if (Status status = mStore.PruneBefore(cutoffMs); !status.IsOk()) {
        LogLine("analytics.prune_failed").Add("error", status.Message()).Warning();
    }
}

std::string AnalyticsService::CheckName(const std::string& name) {
    // size() counts bytes, which equals characters for every name that passes, because the loop
    // below admits ASCII only.
    if (name.empty() || name.size() > kMaxNameLength) return "names are 1-40 characters";
    const char first = name[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return "names start with a letter";
    for (char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return "names hold only letters, digits and '_'";
    }
    for (const char* reserved : {"firebase_", "google_", "ga_"}) {
        // rfind from position 0 matches at the very start or not at all. "ga_level" is refused,
        // while "game_level" and "my_ga_level" pass.
        if (name.rfind(reserved, 0) == 0) return std::string("the prefix ") + reserved + " is reserved";
    }
    return {};
}

Result<BatchReport> AnalyticsService::IngestEvents(const Value& body, const std::string& clientAddress) {
    Result<std::string> userId = UserIdOf(body);
    if (!userId) return userId.GetStatus();
    Result<const Value*> events = ListOf(body, "events", kMaxEventsPerBatch);
    if (!events) return events.GetStatus();

    // Read once, so the whole batch shares one receipt time, which also drives the quota window,
    // the prune and the fallback for timeMs.
    const std::int64_t nowMs = mClock.NowMs();
    BatchReport report;
    std::vector<AnalyticsEvent> accepted;
    std::int64_t bytes = 0;
    const std::vector<Value>& items = events.Value()->Elements();
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Value& item = items[index];
        // Notes carry the position in the upload, not in `accepted`, where rows move up after a
        // refusal: if item 0 is refused, item 1 is stored first but still reported as 1.
        auto reject = [&](std::string reason) { report.rejected.push_back({index, std::move(reason)}); };
        const Value* name = item.Find("name");
        if (!item.IsObject() || !name || !name->IsString()) {
            reject("an event is an object with a string name");
            continue;
        }
        AnalyticsEvent event;
        event.name = name->AsString();
        if (std::string why = CheckName(event.name); !why.empty()) {
            reject("event name: " + why);
            continue;
        }
        const Value* params = item.Find("params");
        if (params && !params->IsObject()) {
            reject("params must be an object");
            continue;
        }
        if (params && params->Size() > kMaxParameters) {
            reject("at most 25 parameters per event");
            continue;
        }
        std::vector<Member> kept;
        // The breaks below leave only the parameter loop, so the reason is carried out here and
        // refuses the whole event rather than the one parameter.
        std::string problem;
        if (params) {
            for (const Member& param : params->Members()) {
                if (std::string why = CheckName(param.key); !why.empty()) {
                    problem = "parameter " + param.key + ": " + why;
                    break;
                }
                const Type type = param.value.GetType();
                if (type == Type::String) {
                    std::string text = param.value.AsString();
                    if (TrimToCharacters(text, kMaxValueLength)) report.trimmed.push_back({index, param.key});
                    kept.push_back({param.key, Value(std::move(text))});
                } else if (type == Type::Int || type == Type::Real) {
                    kept.push_back(param);
                } else {
                    problem = "parameter " + param.key + ": values are strings, integers or reals";
                    break;
                }
            }
        }
        if (!problem.empty()) {
            reject(std::move(problem));
            continue;
        }
        // Rebuilt from the checked parameters, so the trimmed strings are what gets stored. An
        // event without params stores an empty object.
        event.paramsJson = Value::FromMembers(std::move(kept)).Dump();
        event.userId = userId.Value();
        event.clientMs = TimeOf(item, nowMs);
        event.receivedMs = nowMs;
        // Counts the name and the parameters as stored, after trimming; the user id and the times
        // are not charged.
        bytes += static_cast<std::int64_t>(event.name.size() + event.paramsJson.size());
        accepted.push_back(std::move(event));
    }
    // Comes before the append, so a batch over quota writes nothing. It is answered with the
    // status alone, without the per-item report.
    if (Status admitted =
            Admit(userId.Value(), clientAddress, static_cast<std::int64_t>(accepted.size()), bytes, nowMs);
        !admitted.IsOk()) {
        return admitted;
    }
    PruneIfDue(nowMs);
    Status status = mStore.AppendEvents(accepted);
    if (!status.IsOk()) return status;
    // Set only once the store has taken the rows, so the count never covers unsaved events.
    report.accepted = accepted.size();
    return report;
}

Result<BatchReport> AnalyticsService::IngestCrashes(const Value& body, const std::string& clientAddress) {
    Result<std::string> userId = UserIdOf(body);
    if (!userId) return userId.GetStatus();
    Result<const Value*> entries = ListOf(body, "entries", kMaxCrashesPerBatch);
    if (!entries) return entries.GetStatus();

    const std::int64_t nowMs = mClock.NowMs();
    BatchReport report;
    std::vector<CrashEntry> accepted;
    std::int64_t bytes = 0;
    const std::vector<Value>& items = entries.Value()->Elements();
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Value& item = items[index];
        const Value* kind = item.Find("kind");
        const Value* message = item.Find("message");
        if (!item.IsObject() || !kind || !message || !message->IsString() ||
            (kind->AsStringView() != "log" && kind->AsStringView() != "exception")) {
            report.rejected.push_back({index, "an entry has kind \"log\" or \"exception\" and a string message"});
            continue;
        }
        CrashEntry entry;
        entry.kind = kind->AsString();
        entry.message = message->AsString();
        // The limit here is in bytes, not characters, so a message of multi-byte text keeps fewer
        // than 4096 characters.
        if (TrimToBytes(entry.message, kMaxCrashMessageBytes)) report.trimmed.push_back({index, "message"});
        entry.userId = userId.Value();
        entry.clientMs = TimeOf(item, nowMs);
        entry.receivedMs = nowMs;
        bytes += static_cast<std::int64_t>(entry.kind.size() + entry.message.size());
        accepted.push_back(std::move(entry));
    }
    // Each crash entry counts as one event in the shared quota: 500 events and then 100 crash
    // entries from one player use 600 of its default 2,000.
    if (Status admitted =
            Admit(userId.Value(), clientAddress, static_cast<std::int64_t>(accepted.size()), bytes, nowMs);
        !admitted.IsOk()) {
        return admitted;
    }
    PruneIfDue(nowMs);
    Status status = mStore.AppendCrashes(accepted);
    if (!status.IsOk()) return status;
    report.accepted = accepted.size();
    return report;
}

}  // namespace server
