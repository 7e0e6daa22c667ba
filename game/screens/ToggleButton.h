#pragma once
// An on/off switch button: an icon, `status`, that shows `onSprite` or `offSprite`, bound to one switch of
// the player profile through its getter and setter. A click of the engine::ui::Button on the same object
// stores the opposite value and shows it; each time the object becomes active it shows the stored value.
// The button may be added before or after this component. Without a switch (the plain base) OnClicked and
// UpdateStatus() do nothing. ButtonMusic, ButtonSound and ButtonVibrate are its three kinds. Main thread
// only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace game {

class ToggleButton : public engine::Component {
public:
    using SwitchGetter = bool (*)();
    using SwitchSetter = void (*)(bool);

    ToggleButton() = default;
    ToggleButton(SwitchGetter get, SwitchSetter set) : mGet(get), mSet(set) {}

    // The icon that shows the switch; set by the scene.
    engine::Ref<engine::ui::Image> status;
    // Sprite names for the two states; set by the scene.
    std::string onSprite;
    std::string offSprite;

    // `status` shows onSprite when isOn, else offSprite.
    virtual void UpdateStatus(bool isOn);
    // Stores the negation of the switch and shows the new value.
    virtual void OnClicked();
    // Shows the stored value of the switch.
    virtual void UpdateStatus();

    void Awake() override { HookClick(); }
    void OnEnable() override { UpdateStatus(); }
    void Start() override { HookClick(); }

private:
    // Listens to the object's Button once one is there: at Awake when it was added first, else at Start.
    void HookClick();

    SwitchGetter mGet = nullptr;
    SwitchSetter mSet = nullptr;
    bool mClickHooked = false;
};

}  // namespace game
