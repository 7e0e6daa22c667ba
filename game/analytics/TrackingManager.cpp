/*
 * Fans events out to two separate sets of back-ends and turns ad shows and clicks into counters
 * kept in the preference store. TrackEvent reaches all of Analytics, and LimitedAnalytics too when
 * the name is listed; TrackLimitedEvent reaches LimitedAnalytics alone. The recorder sits in
 * Analytics, so events sent only through TrackLimitedEvent never show up in Recorded or CountOf.
 */
#include "game/analytics/TrackingManager.h"

#include <algorithm>
#include <array>

#include "engine/store/PreferenceStore.h"

namespace game {

namespace {
constexpr std::array<int, 7> kViewMilestones{5, 10, 15, 20, 25, 30, 35};
constexpr std::array<int, 8> kRewardMilestones{5, 10, 15, 20, 25, 30, 35, 40};
constexpr std::array<int, 8> kClickMilestones{1, 5, 8, 10, 15, 20, 25, 30};

template <std::size_t N>
bool IsOneOf(const std::array<int, N>& list, int value) {
    // Exact match, not a threshold: it suits counters that rise by one and so land on each
    // milestone.
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// A virtual call from a constructor runs this class's version, so an override of InitTracking in a
// subclass is not reached from here.
TrackingManager::TrackingManager() { InitTracking(); }

TrackingManager::~TrackingManager() = default;

void TrackingManager::InitTracking() {
    auto recorder = std::make_unique<RecordingAnalytic>();
    // Taken before the move empties the unique_ptr. The vector owns the recorder, and the pointer
    // stays valid when the vector grows, but removing that entry would leave Recorded and CountOf
    // dangling.
    mRecorder = recorder.get();
    Analytics.push_back(std::move(recorder));
    Analytics.back()->Init({});
}

void TrackingManager::TrackEvent(const std::string& eventName) { TrackEvent(eventName, AnalyticParameters{}); }

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& key, const std::string& value) {
    TrackEvent(eventName, AnalyticParameters{{key, value}});
}

void TrackingManager::TrackEvent(const std::string& eventName, const AnalyticParameters& parameters) {
    if (LimitedEventList.count(eventName) != 0) TrackLimitedEvent(eventName, parameters);
    for (const auto& backEnd : Analytics) backEnd->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName, const AnalyticParameters& parameters) {
    for (const auto& backEnd : LimitedAnalytics) backEnd->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
    for (const auto& backEnd : LimitedAnalytics) backEnd->TrackEvent(eventName);
}

void TrackingManager::TrackAdsShow(AdsType type) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    int i = store.GetInt(interAdView, 0);
    int r = store.GetInt(rewardAdView, 0);
    if (type == AdsType::RewardedVideo) {
        TrackEvent("ADS_REWARD_SHOW");
        // The pre-increment updates the local as well as the store, so the milestone checks below
        // include this show.
        store.SetInt(rewardAdView, ++r);
    } else if (type == AdsType::Interstitial) {
        TrackEvent("ADS_INTERSTITIAL_SHOW");
        store.SetInt(interAdView, ++i);
    } else if (type == AdsType::Banner) {
        TrackEvent("ADS_BANNER_SHOW");
    }
    TrackLimitedEvent("af_ad_view", {{"af_adrev_ad_type", std::string(AdsTypeName(type))}});
    // Totals cover interstitials and rewarded videos together. With 4 interstitials and 5 rewarded
    // videos stored, one more interstitial gives i = 5 and i + r = 10, which sends "ad_view_10"
    // here and "ad_views_inters_5" further down.
    if (IsOneOf(kViewMilestones, i + r)) {
        TrackEvent("ad_view_" + std::to_string(i + r));
        TrackLimitedEvent("ad_views_" + std::to_string(i + r));
    }
    if (type == AdsType::RewardedVideo && IsOneOf(kRewardMilestones, r)) {
        // If this name were also a key of LimitedEventList, the limited back-ends would get it
        // twice, once through TrackEvent and once from the next line.
        TrackEvent("ad_views_reward_" + std::to_string(r));
        TrackLimitedEvent("ad_views_reward_" + std::to_string(r));
    }
    if (type == AdsType::Interstitial && IsOneOf(kViewMilestones, i)) {
        TrackEvent("ad_views_inters_" + std::to_string(i));
        TrackLimitedEvent("ad_views_inters_" + std::to_string(i));
    }
}

void TrackingManager::TrackAdsComplete(AdsType type, const std::string& reason) {
    // A type outside the three kinds leaves the name null and skips the main event, while the
    // limited event still goes out with "NUM".
    const char* name = type == AdsType::Banner          ? "ADS_BANNER_COMPLETE"
                       : type == AdsType::Interstitial  ? "ADS_INTERSTITIAL_COMPLETE"
                       : type == AdsType::RewardedVideo ? "ADS_REWARD_COMPLETE"
                                                        : nullptr;
    if (name != nullptr) TrackEvent(name, "location", reason);
    TrackLimitedEvent("ad_complete", {{"ad_type", std::string(AdsTypeName(type))}});
}

void TrackingManager::TrackAdsClick(AdsType type) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // One counter serves all ad types and includes this click: a stored 4 becomes 5 and sends
    // "ad_clicks_5", the next click sends no milestone.
    int c = store.GetInt(adClicks, 0) + 1;
    store.SetInt(adClicks, c);
    if (IsOneOf(kClickMilestones, c)) TrackEvent("ad_clicks_" + std::to_string(c));
    const char* name = type == AdsType::Banner          ? "ADS_BANNER_CLICK"
                       : type == AdsType::Interstitial  ? "ADS_INTERSTITIAL_CLICK"
                       : type == AdsType::RewardedVideo ? "ADS_REWARD_CLICK"
                                                        : nullptr;
    if (name != nullptr) TrackEvent(name);
    TrackLimitedEvent("af_ad_click", {{"af_adrev_ad_type", std::string(AdsTypeName(type))}});
}

int TrackingManager::CountOf(const std::string& eventName) const {
    const auto& events = mRecorder->Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const RecordingAnalytic::Event& e) { return e.name == eventName; }));
}

void TrackingManager::OnApplicationPause(bool paused) {
    // Only back-ends in Analytics hear of pauses; those in LimitedAnalytics are not told.
    for (const auto& backEnd : Analytics) backEnd->ApplicationOnPause(paused);
}

}  // namespace game
