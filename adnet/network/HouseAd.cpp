/*
 * Derives a house ad's look and its row of cubes from a hash of the ad id, so nothing has to be
 * stored per id.
 */
#include "adnet/network/HouseAd.h"

#include <iterator>

namespace adnet {
namespace {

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

const HouseAd& HouseAdFor(const std::string& adId) { return kHouseAds[Hash(adId) % std::size(kHouseAds)]; }

std::vector<std::int64_t> HouseAdCubes(const std::string& adId, AdUnit unit) {
    std::vector<std::int64_t> cubes;
    // Dropping the low eight bits keeps this choice apart from the ad's, which uses the lowest
    // two. A remainder of 2 starts at 8, so a banner shows 8, 16, 32.
    std::int64_t value = std::int64_t{2} << ((Hash(adId) >> 8) % 3);
    for (int i = 0; i < (unit == AdUnit::Banner ? 3 : 5); ++i, value *= 2) cubes.push_back(value);
    return cubes;
}

}  // namespace adnet
