/*
 * Builds the JSON description from which an app draws an ad. Wording, colours and cubes are looked
 * up by ad id, sizes follow from the unit, and the timings come from the app's behaviour.
 */
#include "adnet/network/CreativeMaker.h"

#include <cstdint>

#include "adnet/network/AppBehaviour.h"
#include "adnet/network/HouseAd.h"
#include "engine/json/Value.h"

namespace adnet {

engine::json::Value CreativeMaker::Make(AdUnit unit, const std::string& adId, const AppBehaviour& app) {
    const HouseAd& ad = HouseAdFor(adId);
    engine::json::Value creative = engine::json::Value::MakeObject();
    creative.Set("unit", AdUnitName(unit));
    const bool banner = unit == AdUnit::Banner;
    // PaintCreative uses the same sizes times its scale, so the two have to change together.
    creative.Set("width", banner ? 320 : 360);
    creative.Set("height", banner ? 50 : 640);
    creative.Set("background", ad.background);
    creative.Set("accent", ad.accent);
    creative.Set("title", ad.title);
    creative.Set("call_to_action", ad.callToAction);
    engine::json::Value cubes = engine::json::Value::MakeArray();
    for (std::int64_t value : HouseAdCubes(adId, unit)) cubes.Push(value);
    creative.Set("cubes", std::move(cubes));
    // The picture is painted from the same ad id, so it shows the same colours and cubes as this
    // description.
    creative.Set("image", "/v1/creatives/" + adId + ".png");
    // Banners get no close time, in line with CheckEvent, which refuses a closed report for them.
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
