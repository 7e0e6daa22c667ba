#pragma once
// Every sound effect the game plays, by the name it plays it under.
#include <array>

inline constexpr std::array<const char*, 12> kGameSounds = {
    "se_blockdown", "put",      "combo00",  "combo01",  "combo02", "combo03",
    "combo04",      "eff_common_btn_01", "game_over_cartoon", "coin_use", "coin_get", "ButtonClick",
};
