#pragma once
// Every analytics event of the game goes through here, to the back-ends of `Analytics` (all events)
// and `LimitedAnalytics` (the limited events; the game attaches none). Until the cloud back-end arrives
// the manager attaches a RecordingAnalytic, so what the game sends can be read back (Recorded()).
// Ad counters live in the preference store: "InterAdView", "RewardAdView", "AdClicks".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/analytics/AdsType.h"
#include "game/analytics/AnalyticParameters.h"
#include "game/analytics/IAnalytic.h"
#include "game/analytics/RecordingAnalytic.h"
#include "game/foundation/SingletonMono.h"

namespace game {

class TrackingManager : public SingletonMono<TrackingManager> {
public:
    TrackingManager();
    ~TrackingManager() override;

    // Events whose names are keys here also go to the limited back-ends.
    inline static std::map<std::string, bool> LimitedEventList;
    static void SetLimitedEventList(std::map<std::string, bool> list) { LimitedEventList = std::move(list); }

    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, const std::string& key, const std::string& value);
    void TrackEvent(const std::string& eventName, const AnalyticParameters& parameters);
    void TrackLimitedEvent(const std::string& eventName, const AnalyticParameters& parameters);
    void TrackLimitedEvent(const std::string& eventName);
    virtual void TrackAdsShow(AdsType type);
    virtual void TrackAdsComplete(AdsType type, const std::string& reason);
    virtual void TrackAdsClick(AdsType type);

    // Every event handed to the back-ends of `Analytics`, in order.
    const RecordingAnalytic& Recorded() const { return *mRecorder; }
    RecordingAnalytic& Recorded() { return *mRecorder; }
    // How many recorded events carry this exact name.
    int CountOf(const std::string& eventName) const;

    void OnApplicationPause(bool paused) override;

protected:
    virtual void InitTracking();

private:
    std::vector<std::unique_ptr<IAnalytic>> Analytics;
    std::vector<std::unique_ptr<IAnalytic>> LimitedAnalytics;
    std::string interAdView = "InterAdView";
    std::string rewardAdView = "RewardAdView";
    std::string adClicks = "AdClicks";
    RecordingAnalytic* mRecorder = nullptr;
};

}  // namespace game
