/*
 * Answers ad requests by seeded draws and judges the reports that come back about them. Request
 * draws an outcome, stores the request in the ledger and then builds the answer; Record gives the
 * ledger a rule to run against the stored ad and its earlier events. mMutex guards the app table
 * and the generator, which request threads share, and it is released before the ledger is called.
 * An ad has to be requested and filled before Record accepts an event for it.
 */
#include "adnet/network/AdNetwork.h"

#include <algorithm>

#include "adnet/network/AdLedger.h"
#include "adnet/network/AdnetLog.h"
#include "adnet/network/AdnetSettings.h"
#include "adnet/network/CreativeMaker.h"
#include "server/base/Clock.h"
#include "server/base/RandomId.h"

namespace adnet {
namespace {

using server::Status;
using server::StatusCode;

bool Has(const std::vector<AdEvent>& events, AdEvent event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Whether `event` fits an ad of this unit after `earlier`; the report's order is the app's word on what
// happened, so only what cannot have happened is refused.
Status CheckEvent(AdEvent event, AdUnit unit, const std::vector<AdEvent>& earlier) {
    if (event == AdEvent::Reward && unit != AdUnit::RewardedVideo) {
        return {StatusCode::FailedPrecondition, "only a rewarded video grants a reward"};
    }
    if ((event == AdEvent::Complete || event == AdEvent::Closed) && unit == AdUnit::Banner) {
        return {StatusCode::FailedPrecondition, "a banner is hidden, never completed or closed"};
    }
    // This check alone stops a second impression or a second failed show, since the order rules
    // below would let both through.
    if (Has(earlier, event)) {
        return {StatusCode::AlreadyExists,
                std::string("the ") + AdEventName(event) + " of this ad is already recorded"};
    }
    // A failed show and an impression exclude each other: the failure is refused here after an
    // impression, and an impression after a failure is refused by the next check.
    if (event == AdEvent::ShowFailed) {
        if (Has(earlier, AdEvent::Impression)) return {StatusCode::FailedPrecondition, "the ad was already shown"};
        return Status::Ok();
    }
    if (Has(earlier, AdEvent::ShowFailed)) {
        return {StatusCode::FailedPrecondition, "the show of this ad failed; it cannot be seen"};
    }
    // The impression has to come first, but the events after it may come in any order. For a
    // rewarded video, impression, closed, reward passes just as impression, reward, closed does.
    if (event != AdEvent::Impression && !Has(earlier, AdEvent::Impression)) {
        return {StatusCode::FailedPrecondition, "the ad was not shown: report its impression first"};
    }
    return Status::Ok();
}

}  // namespace

// The ledger and the clock are kept by reference, so both must outlive this object.
AdNetwork::AdNetwork(AdLedger& ledger, const server::Clock& clock, const AdnetSettings& settings)
    : mLedger(ledger), mClock(clock), mRandom(settings.seed) {
    for (const AppBehaviour& app : settings.apps) mApps[app.appKey] = app;
}

void AdNetwork::SetApp(const AppBehaviour& app) {
    std::lock_guard lock(mMutex);
    mApps[app.appKey] = app;
}

// The new table is built before the lock is taken, so request threads wait only for the move.
void AdNetwork::ReplaceApps(const std::vector<AppBehaviour>& apps) {
    std::unordered_map<std::string, AppBehaviour> replaced;
    for (const AppBehaviour& app : apps) replaced[app.appKey] = app;
    std::lock_guard lock(mMutex);
    mApps = std::move(replaced);
}

// Hands out a copy made under the lock, so the caller can go on using it while another thread
// changes the table.
std::optional<AppBehaviour> AdNetwork::App(const std::string& appKey) const {
    std::lock_guard lock(mMutex);
    const auto found = mApps.find(appKey);
    if (found == mApps.end()) return std::nullopt;
    return found->second;
}

// The caller must hold mMutex, because a draw advances the shared generator.
bool AdNetwork::Draw(double rate) {
    // The ends of the range never draw, so a rate of 0 or 1 is certain and leaves the sequence alone.
    if (rate <= 0.0) return false;
    if (rate >= 1.0) return true;
    // The distribution gives values from 0 up to but not including 1, so a rate of 0.25 passes for
    // a quarter of them.
    return std::uniform_real_distribution<double>(0.0, 1.0)(mRandom) < rate;
}

server::Result<AdAnswer> AdNetwork::Request(const std::string& appKey, AdUnit unit) {
    AdAnswer answer;
    AdRecord ad;
    AppBehaviour app;
    {
        // One lock covers the lookup and all draws of a request, so two requests cannot mix their
        // draws. The behaviour is copied out because the code after this block reads it without
        // the lock.
        std::lock_guard lock(mMutex);
        const auto found = mApps.find(appKey);
        if (found == mApps.end()) {
            // The key itself stays out of the log; the unit tells the operator which of an app's calls it was.
            AdnetLog("adnet.unknown_app_key").Add("unit", AdUnitName(unit)).Warning();
            return Status(StatusCode::PermissionDenied, "unknown app key");
        }
        app = found->second;
        const UnitBehaviour& odds = app.Unit(unit);
        // Each draw is made only when the one before it did not hit. With garbage 0.1, load
        // failure 0.5 and fill 1, about 10% of answers are garbled, 45% fail to load and 45% are
        // filled. When no draw hits, the outcome stays at its default, NoFill. Reordering the
        // draws would change what a given seed produces.
        if (Draw(odds.garbageRate)) {
            answer.outcome = AdOutcome::Garbled;
        } else if (Draw(odds.loadFailureRate)) {
            answer.outcome = AdOutcome::LoadFailed;
        } else if (Draw(odds.fillRate)) {
            answer.outcome = AdOutcome::Filled;
            answer.showFails = Draw(odds.showFailureRate);
            ad.pictureFails = Draw(odds.pictureFailureRate);
        }
    }
    ad.id = server::RandomId::Alphanumeric(20);
    ad.appKey = appKey;
    ad.unit = unit;
    ad.outcome = answer.outcome;
    ad.requestedMs = mClock.NowMs();
    // Stored before the answer is built, so an ad id reaches the app only once the ledger holds
    // it. If the write fails, the caller gets that error and no ad.
    if (Status stored = mLedger.AddAd(ad); !stored.IsOk()) return stored;

    // The delay is only passed on here; nothing in this method waits.
    answer.latencyMs = app.Unit(unit).latencyMs;
    answer.rewardOrder = app.rewardOrder;
    if (answer.outcome == AdOutcome::Filled) {
        answer.adId = ad.id;
        answer.creative = CreativeMaker::Make(unit, ad.id, app);
    }
    AdnetLog("adnet.request")
        .Add("app", app.name)
        .Add("unit", AdUnitName(unit))
        .Add("outcome", AdOutcomeName(answer.outcome))
        .Info();
    return answer;
}

server::Result<AdRecord> AdNetwork::FilledAd(const std::string& adId) {
    server::Result<AdRecord> ad = mLedger.FindAd(adId);
    // An unfilled request reads the same as an unknown id. A failed lookup skips both checks and
    // is returned with its own status.
    if (ad && ad.Value().outcome != AdOutcome::Filled) return Status(StatusCode::NotFound, "no such ad");
    if (ad && ad.Value().pictureFails) {
        AdnetLog("adnet.picture_failed").Add("ad", adId).Info();
        return Status(StatusCode::Unavailable, "the picture of this ad could not be loaded");
    }
    return ad;
}

Status AdNetwork::Record(const std::string& appKey, const std::string& adId, AdEvent event,
                         const std::string& placement) {
    if (!App(appKey)) return {StatusCode::PermissionDenied, "unknown app key"};
    // An impression with no placement is stored under "default", while a reward's placement is
    // dropped, so it cannot overwrite the one set when the ad was shown.
    const bool namesPlacement = event == AdEvent::Impression || event == AdEvent::ShowFailed;
    const std::string where = namesPlacement ? (placement.empty() ? std::string("default") : placement) : std::string();
    // The rule holds references to this call's arguments, so it must not be run after Record
    // returns.
    const auto rule = [&](const AdRecord& ad, const std::vector<AdEvent>& earlier) -> Status {
        // Another app's ad reads as absent: a key must not learn about ads it was never given.
        if (ad.appKey != appKey) return {StatusCode::NotFound, "no such ad"};
        if (ad.outcome != AdOutcome::Filled) return {StatusCode::FailedPrecondition, "the request was not filled"};
        return CheckEvent(event, ad.unit, earlier);
    };
    Status status = mLedger.AddEvent(adId, event, where, mClock.NowMs(), rule);
    server::LogLine line = AdnetLog("adnet.event");
    line.Add("event", AdEventName(event)).Add("ad", adId);
    if (!where.empty()) line.Add("placement", where);
    if (status.IsOk()) {
        line.Info();
    } else {
        line.Add("refused", server::Status::CodeName(status.Code())).Warning();
    }
    return status;
}

}  // namespace adnet
