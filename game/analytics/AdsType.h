#pragma once
// The kinds of ad, as the ads code and the analytics events name them. NUM is the count.
namespace game {

enum class AdsType { Banner = 0, Interstitial = 1, RewardedVideo = 2, NUM = 3 };

// "Banner", "Interstitial", "RewardedVideo"; "NUM" for the count and anything else.
inline const char* AdsTypeName(AdsType type) {
    switch (type) {
        case AdsType::Banner: return "Banner";
        case AdsType::Interstitial: return "Interstitial";
        case AdsType::RewardedVideo: return "RewardedVideo";
        default: return "NUM";
    }
}

}  // namespace game
