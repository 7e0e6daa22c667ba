/*
 * Answers interstitial and rewarded-ad requests from the availability flags in mScript, and keeps
 * a saved count of rewarded views. Nothing counts as available until Init has run, which SetData
 * does once the record is loaded. Each request is appended to mRequests with whether it was shown,
 * and callbacks run inside the call, before it returns. A shown ad holds the game under
 * PauseReason::Ad, and every path through a request ends in ResumeGame, which releases that hold.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "game/analytics/GameEventLog.h"
#include "game/data/SaveGameManager.h"
#include "game/foundation/GamePause.h"
#include "game/gameplay/GameManager.h"

namespace game {

namespace {
constexpr const char* kSaveName = "ads";
constexpr const char* kRewardAdsViewed = "RewardAdsViewed";
}  // namespace

void AdsManager::Init() {
    engine::Log::Warning("Init");
    if (mInited) return;
    mInited = true;
}

void AdsManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveName, *this); }

engine::json::Value AdsManager::GetData() const {
    engine::json::Value record = engine::json::Value::MakeObject();
    record.Set(kRewardAdsViewed, mSaveData.RewardAdsViewed);
    return record;
}

// Starts from defaults, so a record without the counter leaves it at 0. Empty or unreadable data
// also sets mDataChanged, since the fresh record differs from what was stored.
void AdsManager::SetData(const std::string& data) {
    mSaveData = SaveData{};
    if (data.empty()) {
        mDataChanged = true;
    } else {
        engine::json::ParseResult parsed = engine::json::Parse(data);
        if (!parsed.ok || !parsed.value.IsObject()) {
            // A broken record starts a new one rather than keeping the game from starting.
            engine::Log::Error("[AdsManager]>>SetData>>record does not read, starting a new one: " +
                               (parsed.ok ? std::string("not an object") : parsed.error.Describe()));
            mDataChanged = true;
        } else if (const engine::json::Value* viewed = parsed.value.Find(kRewardAdsViewed)) {
            mSaveData.RewardAdsViewed = viewed->AsInt(0);
        }
    }
    Init();
}

void AdsManager::ShowBanner() { mBannerShowing = true; }

void AdsManager::HideBanner() { mBannerShowing = false; }

void AdsManager::ShowInterstitial(Callback callback, const std::string& reason, bool showLoading,
                                  const std::string& /*content*/) {
    // A lowered session flag refuses the request even when an ad is ready, but raises the flag:
    // the first call answers false, and the next can reach ShowInterstitial01.
    if (!GameEventLog::sessionFlag || !IsInterstitialAvailabie()) {
        mRequests.push_back({"Interstitial", reason, false});
        GameEventLog::sessionFlag = true;
        if (callback) callback(false);
        ResumeGame();
        return;
    }
    ShowInterstitial01(std::move(callback), reason, showLoading);
}

bool AdsManager::ShowInterstitial01(Callback callback, const std::string& reason, bool /*showLoading*/) {
    bool shown = IsInterstitialAvailabie();
    mRequests.push_back({"Interstitial", reason, shown});
    if (shown) {
        // Held before the callback, so the callback runs with the ad pause in force.
        GamePause::Hold(PauseReason::Ad);
        if (callback) callback(true);
    } else if (callback) {
        callback(false);
    }
    ResumeGame();
    return false;
}

void AdsManager::ShowRewardVideo(Callback callback, const std::string& reason) {
    GamePause::Hold(PauseReason::Ad);
    bool shown = IsRewardAvailable();
    mRequests.push_back({"RewardedVideo", reason, shown});
    if (!shown) {
        ResumeGame();
        return;
    }
    GameManager::I().ResetInterTimeCounter();
    bool rewarded = mScript.rewardGranted;
    // Runs before the view is counted, so a callback that reads the saved data still sees the old
    // total.
    if (callback) callback(rewarded);
    OnRewardAdsViewed(rewarded);
    ResumeGame();
}

bool AdsManager::IsInterstitialAvailabie() const { return mInited && mScript.interstitialAvailable; }

bool AdsManager::IsRewardAvailable() const { return mInited && mScript.rewardAvailable; }

void AdsManager::OnRewardAdsViewed(bool result) {
    // An ad closed without its reward leaves the count and the changed mark alone.
    if (!result) return;
    ++mSaveData.RewardAdsViewed;
    mDataChanged = true;
}

void AdsManager::PauseGameAtBackground() { GamePause::Hold(PauseReason::Background); }

void AdsManager::ResumeGame() {
    // Used by the log line alone; the release below happens either way.
    const bool noPopup = !GamePause::IsHeld(PauseReason::Popup);
    engine::Log::Warning(std::string("Resume Game ") + (noPopup ? "true" : "false"));
    // Only the ad lets go: a pop-up or the background keeps the game frozen.
    GamePause::Release(PauseReason::Ad);
}

}  // namespace game
