#pragma once
// The one entry point for ads: banner, interstitials and rewarded videos. Until the ad network adapter
// arrives this is a working stand-in with the final interface: it records every request (kind and
// placement) and answers through a script that tests and tools set (SetScript): whether an
// interstitial or a rewarded video is available and whether a video grants its reward. Answers come at
// once. It holds the game's time (GamePause's Ad reason) around a shown ad and lets go of it in
// ResumeGame, so time runs again only when no pop-up (nor the background) holds it. It keeps its saved
// record ("ads":
// {"RewardAdsViewed": n}) in the mandatory save set.
#include <functional>
#include <string>
#include <vector>

#include "engine/json/Value.h"
#include "game/data/ISaveData.h"
#include "game/foundation/SingletonMono.h"

namespace game {

class AdsManager : public SingletonMono<AdsManager>, public ISaveData {
public:
    struct SaveData {
        int RewardAdsViewed = 0;
    };

    // What the stand-in answers.
    struct Script {
        bool interstitialAvailable = false;
        bool rewardAvailable = false;
        // A shown rewarded video ends with its reward granted (else it was closed early).
        bool rewardGranted = true;
    };
    struct Request {
        std::string kind;  // "Interstitial" or "RewardedVideo"
        std::string reason;
        bool shown = false;
    };

    using Callback = std::function<void(bool)>;

    void Init();
    void RegisterSaveData() override;
    engine::json::Value GetData() const override;
    void SetData(const std::string& data) override;
    bool DataChanged() const override { return mDataChanged; }
    void SetDataChanged(bool changed) override { mDataChanged = changed; }

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(Callback callback, const std::string& reason, bool showLoading, const std::string& content);
    bool ShowInterstitial01(Callback callback, const std::string& reason, bool showLoading);
    void ShowRewardVideo(Callback callback, const std::string& reason);
    bool IsInterstitialAvailabie() const;
    bool IsRewardAvailable() const;
    bool IsRewardShowing() const { return false; }
    int GetRewardAdsViewNumber() const { return mSaveData.RewardAdsViewed; }
    void OnRewardAdsViewed(bool result);

    static void PauseGameAtBackground();
    static void ResumeGame();

    void SetScript(Script script) { mScript = script; }
    const Script& GetScript() const { return mScript; }
    const std::vector<Request>& Requests() const { return mRequests; }
    bool BannerShowing() const { return mBannerShowing; }

private:
    bool mInited = false;
    bool mDataChanged = false;
    bool mBannerShowing = false;
    SaveData mSaveData;
    Script mScript;
    std::vector<Request> mRequests;
};

}  // namespace game
