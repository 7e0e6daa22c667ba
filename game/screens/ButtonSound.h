#pragma once
// The switch button for sound effects: the player profile's "sound" switch (GameData::GetIsSound / SetIsSound).
// A click stores the opposite value and shows it; each time the object becomes active it shows the stored
// value. Main thread only.
#include "game/screens/ToggleButton.h"

namespace game {

class ButtonSound : public ToggleButton {
public:
    using ToggleButton::UpdateStatus;

    void OnClicked() override;
    void UpdateStatus() override;

    void OnEnable() override { UpdateStatus(); }
};

}  // namespace game
