#pragma once
// The name every pop-up bears, as StateManager opens it, in the order the screens are built. Known before
// any scene exists, so a command line can be checked before the first frame.
#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 15> kPopupNames = {
    "Home",        "Shop",       "Continue",  "GameOver",     "Terminate",    "Pause",    "Compliment",  "Rating",
    "Leaderboard", "Tournament", "NameInput", "SuggestLogin", "StateSetting", "ShopBoom", "ShopRainbow",
};

inline bool IsPopupName(std::string_view name) {
    for (std::string_view known : kPopupNames) {
        if (known == name) return true;
    }
    return false;
}

}  // namespace game
