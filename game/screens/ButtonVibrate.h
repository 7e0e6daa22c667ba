#pragma once
// The switch button for haptics: the player profile's switch GameData::GetIsVibrate / SetIsViBrate.
#include "game/data/GameData.h"
#include "game/screens/ToggleButton.h"

namespace game {

class ButtonVibrate : public ToggleButton {
public:
    ButtonVibrate() : ToggleButton(&GameData::GetIsVibrate, &GameData::SetIsViBrate) {}
};

}  // namespace game
