/*
 * Inverts the profile's vibrate switch on a click, then shows the value just stored.
 */
#include "game/screens/ButtonVibrate.h"

#include "game/data/GameData.h"

namespace game {

void ButtonVibrate::OnClicked() {
    const bool isOn = !GameData::GetIsVibrate();
    GameData::SetIsViBrate(isOn);
    UpdateStatus(isOn);
}

void ButtonVibrate::UpdateStatus() { UpdateStatus(GameData::GetIsVibrate()); }

}  // namespace game
