/*
 * Flips the stored sound switch, the same one AudioSystem checks before it accepts a request.
 */
#include "game/screens/ButtonSound.h"

#include "game/data/GameData.h"

namespace game {

void ButtonSound::OnClicked() {
    const bool isOn = !GameData::GetIsSound();
    GameData::SetIsSound(isOn);
    UpdateStatus(isOn);
}

void ButtonSound::UpdateStatus() { UpdateStatus(GameData::GetIsSound()); }

}  // namespace game
