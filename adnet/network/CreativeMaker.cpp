#include "adnet/network/CreativeMaker.h"

#include <cstdint>

#include "adnet/network/AppBehaviour.h"
#include "engine/json/Value.h"

namespace adnet {
namespace {

struct HouseAd {
    const char* title;
    const char* callToAction;
    const char* background;
    const char* accent;
};

constexpr HouseAd kHouseAds[] = {
    {"Merge the cubes!", "PLAY NOW", "#1E2A44", "#F5B82E"},
    {"Two 64s make a 128", "TRY IT", "#2B1B3D", "#5ED0FA"},
    {"Can you reach 2048?", "PLAY", "#0F3B2E", "#FF7A59"},
    {"Shoot, merge, repeat", "GET IT", "#3A1F1F", "#9BE564"},
};

// FNV-1a: a fixed choice per ad id, the same on every machine.
std::uint64_t Hash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

engine::json::Value CreativeMaker::Make(AdUnit unit, const std::string& adId, const AppBehaviour& app) {
    const std::uint64_t hash = Hash(adId);
    const HouseAd& ad = kHouseAds[hash % std::size(kHouseAds)];
    engine::json::Value creative = engine::json::Value::MakeObject();
    creative.Set("unit", AdUnitName(unit));
    const bool banner = unit == AdUnit::Banner;
    creative.Set("width", banner ? 320 : 360);
    creative.Set("height", banner ? 50 : 640);
    creative.Set("background", ad.background);
    creative.Set("accent", ad.accent);
    creative.Set("title", ad.title);
    creative.Set("call_to_action", ad.callToAction);
    // A short chain of doubling cubes, starting from 2, 4 or 8: the game's own picture of a merge.
    engine::json::Value cubes = engine::json::Value::MakeArray();
    std::int64_t value = std::int64_t{2} << ((hash >> 8) % 3);
    for (int i = 0; i < (banner ? 3 : 5); ++i, value *= 2) cubes.Push(value);
    creative.Set("cubes", std::move(cubes));
    if (!banner) creative.Set("close_after_seconds", app.closeAfterSeconds);
    if (unit == AdUnit::RewardedVideo) {
        creative.Set("video_seconds", app.videoSeconds);
        engine::json::Value reward = engine::json::Value::MakeObject();
        reward.Set("name", "Coins");
        reward.Set("amount", 1);
        creative.Set("reward", std::move(reward));
    }
    return creative;
}

}  // namespace adnet
