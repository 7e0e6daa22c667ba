/*
 * Binds a sprite to a stored switch, reading the getter afresh on each click instead of caching
 * the state.
 */
#include "game/screens/ToggleButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

void ToggleButton::UpdateStatus(bool isOn) {
    if (engine::ui::Image* image = status.Get()) image->SetSprite(isOn ? onSprite : offSprite);
}

void ToggleButton::OnClicked() {
    if (mGet == nullptr || mSet == nullptr) return;
    const bool isOn = !mGet();
    mSet(isOn);
    UpdateStatus(isOn);
}

void ToggleButton::UpdateStatus() {
    if (mGet != nullptr) UpdateStatus(mGet());
}

void ToggleButton::HookClick() {
    // Awake and Start both call this; a second listener would flip the switch twice per click.
    if (mClickHooked) return;
    engine::ui::Button* button = GetSceneObject().GetComponent<engine::ui::Button>();
    if (button == nullptr) return;
    mClickHooked = true;
    // The listener outlives this call, so it checks a Ref instead of capturing this.
    engine::Ref<ToggleButton> self = this;
    button->OnClick().AddListener([self] {
        if (ToggleButton* toggle = self.Get()) toggle->OnClicked();
    });
}

}  // namespace game
