#pragma once
// The network's settings file: the app keys it serves, each with its behaviour, and the seed of its
// draws (fill, garbled answers, load, show and picture failures), so a run with the same file and the
// same requests decides the same way. App keys live only here, never in code.
//
// {"seed": 7, "apps": [{"app_key": "...", "name": "Tarvelo Android", "fill_rate": 1, "latency_ms": 0,
//   "load_failure_rate": 0, "show_failure_rate": 0, "garbage_rate": 0, "picture_failure_rate": 0,
//   "reward_order": "reward_then_closed", "close_after_seconds": 5, "video_seconds": 15,
//   "units": {"rewarded_video": {"fill_rate": 0}}}]}
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adnet/network/AppBehaviour.h"
#include "server/base/Result.h"

namespace adnet {

struct AdnetSettings {
    std::uint64_t seed = 1;
    std::vector<AppBehaviour> apps;

    // InvalidArgument naming the fault (with its line and column for bad JSON, the field for a bad value,
    // the key for a repeated app key); NotFound when the file cannot be read.
    static server::Result<AdnetSettings> FromText(std::string_view text);
    static server::Result<AdnetSettings> LoadFile(const std::string& path);
};

}  // namespace adnet
