#pragma once
// The switch button for music: the player profile's "music" switch (GameData::GetIsMusic / SetIsMusic).
// A click stores the opposite value and shows it; each time the object becomes active it shows the stored
// value. No code plays a music track: the switch is stored and shown, and nothing else reads it. Main
// thread only.
#include "game/screens/ToggleButton.h"

namespace game {

class ButtonMusic : public ToggleButton {
public:
    using ToggleButton::UpdateStatus;

    void OnClicked() override;
    void UpdateStatus() override;

    void OnEnable() override { UpdateStatus(); }
};

}  // namespace game
