#pragma once
// The switch button for music: the player profile's switch GameData::GetIsMusic / SetIsMusic. No code
// plays a music track: the switch is stored and shown, and nothing else reads it.
#include "game/data/GameData.h"
#include "game/screens/ToggleButton.h"

namespace game {

class ButtonMusic : public ToggleButton {
public:
    ButtonMusic() : ToggleButton(&GameData::GetIsMusic, &GameData::SetIsMusic) {}
};

}  // namespace game
