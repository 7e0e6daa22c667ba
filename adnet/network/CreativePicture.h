#pragma once
// The picture of a house ad, drawn by the network itself: the ad's background inside an accent frame,
// its row of doubling cubes with their numbers in a blocky pixel font, and on a full-screen ad the
// call-to-action bar. Twice the creative's size in density-independent pixels (640 × 100 for a banner,
// 720 × 1280 for a full-screen ad), so it stays sharp on a phone.
#include <cstdint>
#include <string>
#include <vector>

#include "adnet/network/AdUnit.h"

namespace adnet {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first
};

Picture PaintCreative(AdUnit unit, const std::string& adId);

}  // namespace adnet
