#pragma once
// The switch button for sound: the player profile's switch GameData::GetIsSound / SetIsSound.
#include "game/data/GameData.h"
#include "game/screens/ToggleButton.h"

namespace game {

class ButtonSound : public ToggleButton {
public:
    ButtonSound() : ToggleButton(&GameData::GetIsSound, &GameData::SetIsSound) {}
};

}  // namespace game
