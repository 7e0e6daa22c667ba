#pragma once
// The network's creatives: house ads for the game, described in JSON for the app to draw itself (a
// title, a call to action, colours, a row of numbered cubes), so no art is shipped or fetched. The
// same ad id always makes the same creative.
#include <string>

#include "adnet/network/AdUnit.h"

namespace engine::json {
class Value;
}

namespace adnet {

struct AppBehaviour;

class CreativeMaker {
public:
    // {"unit", "width", "height", "background", "accent", "title", "call_to_action", "cubes": [...]}, and
    // for full-screen ads "close_after_seconds", for rewarded videos "video_seconds" and "reward".
    // Sizes are density-independent pixels: a banner is a 320 x 50 strip, a full-screen ad fills a
    // 360 x 640 portrait screen.
    static engine::json::Value Make(AdUnit unit, const std::string& adId, const AppBehaviour& app);
};

}  // namespace adnet
