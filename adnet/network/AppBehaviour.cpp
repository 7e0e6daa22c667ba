/*
 * Turns one entry of the settings into an AppBehaviour, checking rates and whole numbers against
 * their ranges. FromJson takes the key and name, then ReadUnits spreads the entry's top-level unit
 * fields over all units and lays the "units" object on top. The Read helpers share one contract:
 * true when a field is absent or valid, false with `error` set otherwise. They are chained with
 * &&, so the first fault ends the reading and is the one reported.
 */
#include "adnet/network/AppBehaviour.h"

#include <cmath>

#include "engine/json/Value.h"

namespace adnet {
namespace {

// A rate is a number from 0 to 1; `error` names the field otherwise.
bool ReadRate(const engine::json::Value& entry, const char* field, double& out, std::string& error) {
    const engine::json::Value* value = entry.Find(field);
    // An absent field leaves `out` as it was, which is how defaults and values shared by all units
    // survive.
    if (!value) return true;
    const double rate = value->AsDouble(-1.0);
    if (!value->IsNumber() || !std::isfinite(rate) || rate < 0.0 || rate > 1.0) {
        error = std::string(field) + " takes a number from 0 to 1";
        return false;
    }
    out = rate;
    return true;
}

bool ReadWhole(const engine::json::Value& entry, const char* field, int min, int max, int& out, std::string& error) {
    const engine::json::Value* value = entry.Find(field);
    if (!value) return true;
    // The range is checked in 64 bits before the value is narrowed, so 4294967296 is refused and
    // not cut down to 0. The 1LL keeps min - 1 from overflowing an int.
    const std::int64_t whole = value->AsInt64(min - 1LL);
    if (!value->IsInt() || whole < min || whole > max) {
        error = std::string(field) + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return false;
    }
    out = static_cast<int>(whole);
    return true;
}

// The unit fields present in `fields`, over what `unit` already holds.
bool ReadUnit(const engine::json::Value& fields, UnitBehaviour& unit, std::string& error) {
    return ReadRate(fields, "fill_rate", unit.fillRate, error) &&
           ReadWhole(fields, "latency_ms", 0, UnitBehaviour::kMostLatencyMs, unit.latencyMs, error) &&
           ReadRate(fields, "load_failure_rate", unit.loadFailureRate, error) &&
           ReadRate(fields, "show_failure_rate", unit.showFailureRate, error) &&
           ReadRate(fields, "garbage_rate", unit.garbageRate, error) &&
           ReadRate(fields, "picture_failure_rate", unit.pictureFailureRate, error);
}

bool ReadUnits(const engine::json::Value& entry, AppBehaviour& app, std::string& error) {
    UnitBehaviour every;
    if (!ReadUnit(entry, every, error)) return false;
    // Has to come before "units" is read, or it would wipe out the separate settings. With a
    // top-level fill_rate of 0.5 and a latency_ms of 200 under "banner", the banner ends with 0.5
    // and 200, the other units with 0.5 and 0.
    app.units.fill(every);
    const engine::json::Value* units = entry.Find("units");
    if (!units) return true;
    if (!units->IsObject()) {
        error = "units must be an object of banner, interstitial or rewarded_video settings";
        return false;
    }
    for (const engine::json::Member& member : units->Members()) {
        const std::optional<AdUnit> unit = AdUnitFromName(member.key);
        // An unknown name is an error, so a misspelt unit does not pass unnoticed.
        if (!unit || !member.value.IsObject()) {
            error = "units takes objects named \"banner\", \"interstitial\" or \"rewarded_video\"";
            return false;
        }
        if (!ReadUnit(member.value, app.Unit(*unit), error)) {
            // Puts the path before the field's name, as in "units.banner.fill_rate takes a number
            // from 0 to 1".
            error = "units." + member.key + "." + error;
            return false;
        }
    }
    return true;
}

}  // namespace

const char* RewardOrderName(RewardOrder order) {
    return order == RewardOrder::ClosedThenReward ? "closed_then_reward" : "reward_then_closed";
}

std::optional<AppBehaviour> AppBehaviour::FromJson(const engine::json::Value& entry, std::string& error) {
    if (!entry.IsObject()) {
        error = "each entry of apps must be an object";
        return std::nullopt;
    }
    AppBehaviour app;
    const engine::json::Value* key = entry.Find("app_key");
    if (!key || !key->IsString() || key->AsStringView().empty()) {
        error = "app_key must be a non-empty string";
        return std::nullopt;
    }
    app.appKey = key->AsString();
    if (const engine::json::Value* name = entry.Find("name")) app.name = name->AsString();
    // Added to faults found from here on, so the operator can tell which entry is wrong without
    // the key being shown.
    const std::string where = " (app " + (app.name.empty() ? std::string("without a name") : app.name) + ")";
    bool ok = ReadUnits(entry, app, error) &&
              ReadWhole(entry, "close_after_seconds", 0, 60, app.closeAfterSeconds, error) &&
              ReadWhole(entry, "video_seconds", 1, 120, app.videoSeconds, error);
    if (ok) {
        // Without this field the order stays at the struct's default, RewardThenClosed.
        if (const engine::json::Value* order = entry.Find("reward_order")) {
            const std::string_view text = order->AsStringView();
            if (text == RewardOrderName(RewardOrder::RewardThenClosed)) {
                app.rewardOrder = RewardOrder::RewardThenClosed;
            } else if (text == RewardOrderName(RewardOrder::ClosedThenReward)) {
                app.rewardOrder = RewardOrder::ClosedThenReward;
            } else {
                error = "reward_order takes \"reward_then_closed\" or \"closed_then_reward\"";
                ok = false;
            }
        }
    }
    if (!ok) {
        error += where;
        return std::nullopt;
    }
    return app;
}

}  // namespace adnet
