#pragma once
// The network's decisions: whether a request loads and fills, what the app is told about the show,
// and which reports it accepts about an ad. Answers are drawn from one seeded generator, so the same
// settings and the same requests decide the same way. Safe to call from the server's request threads.
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "adnet/network/AdEvent.h"
#include "adnet/network/AdRecord.h"
#include "adnet/network/AdUnit.h"
#include "adnet/network/AppBehaviour.h"
#include "engine/json/Value.h"
#include "server/base/Result.h"

namespace server {
class Clock;
}

namespace adnet {

class AdLedger;
struct AdnetSettings;

struct AdAnswer {
    AdOutcome outcome = AdOutcome::NoFill;
    std::string adId;              // empty unless filled
    engine::json::Value creative;  // null unless filled
    bool showFails = false;        // the app is to report a failed show for this ad
    RewardOrder rewardOrder = RewardOrder::RewardThenClosed;
    int latencyMs = 0;  // how long the answer is to be held back
};

class AdNetwork {
public:
    AdNetwork(AdLedger& ledger, const server::Clock& clock, const AdnetSettings& settings);

    // Adds the app key or replaces its behaviour; later requests see the change.
    void SetApp(const AppBehaviour& app);
    // Serves exactly these keys from now on (a settings file read again); the draws go on where they were.
    void ReplaceApps(const std::vector<AppBehaviour>& apps);
    std::optional<AppBehaviour> App(const std::string& appKey) const;

    // PermissionDenied for a key the network does not serve. Every answered request is in the ledger.
    server::Result<AdAnswer> Request(const std::string& appKey, AdUnit unit);
    // Records what the app reports about one of its ads. `placement` names where it was shown (used by
    // impressions and failed shows; "default" when empty). Refuses an ad of another app key or one that
    // was not filled (NotFound, FailedPrecondition), a report that does not fit the unit or comes out of
    // order (FailedPrecondition), and a repeat (AlreadyExists).
    server::Status Record(const std::string& appKey, const std::string& adId, AdEvent event,
                          const std::string& placement);
    // A filled ad, for its picture: pictures are fetched by address alone (as from a network's content
    // servers), so any ad id that was given out opens one; NotFound otherwise, Unavailable for an ad
    // drawn to have a picture that fails (`picture_failure_rate`).
    server::Result<AdRecord> FilledAd(const std::string& adId);

private:
    bool Draw(double rate);

    AdLedger& mLedger;
    const server::Clock& mClock;
    mutable std::mutex mMutex;
    std::unordered_map<std::string, AppBehaviour> mApps;
    std::mt19937_64 mRandom;
};

}  // namespace adnet
