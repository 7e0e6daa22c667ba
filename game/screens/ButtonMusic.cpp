/*
 * Inverts and stores the profile's music switch, leaving the display to the UpdateStatus(bool)
 * overload.
 */
#include "game/screens/ButtonMusic.h"

#include "game/data/GameData.h"

namespace game {

void ButtonMusic::OnClicked() {
    const bool isOn = !GameData::GetIsMusic();
    GameData::SetIsMusic(isOn);
    UpdateStatus(isOn);
}

void ButtonMusic::UpdateStatus() { UpdateStatus(GameData::GetIsMusic()); }

}  // namespace game
