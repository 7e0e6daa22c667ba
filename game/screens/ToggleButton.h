#pragma once
// The base of the on/off switch buttons (ButtonMusic, ButtonSound, ButtonVibrate): an icon, `status`, that
// shows `onSprite` or `offSprite`. A click of the engine::ui::Button on the same object calls OnClicked; the
// button may be added before or after this component. The base's OnClicked and UpdateStatus() do nothing:
// each kind binds them to its switch. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace game {

class ToggleButton : public engine::Component {
public:
    // The icon that shows the switch; set by the scene.
    engine::Ref<engine::ui::Image> status;
    // Sprite names for the two states; set by the scene.
    std::string onSprite;
    std::string offSprite;

    // `status` shows onSprite when isOn, else offSprite.
    virtual void UpdateStatus(bool isOn);
    virtual void OnClicked() {}
    // Shows the stored value of the switch.
    virtual void UpdateStatus() {}

    void Awake() override { HookClick(); }
    void Start() override { HookClick(); }

private:
    // Listens to the object's Button once one is there: at Awake when it was added first, else at Start.
    void HookClick();

    bool mClickHooked = false;
};

}  // namespace game
