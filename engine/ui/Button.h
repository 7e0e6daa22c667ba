#pragma once
// A pressable control: a click (press and release over it) while interactable invokes onClick.
// Press-feedback components on the same object (scale, sound, shadow) implement IPointerDownHandler /
// IPointerUpHandler themselves and hear the same press and release.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& OnClick() { return mOnClick; }

    void OnPointerClick(const PointerEventData& event) override;

private:
    UiEvent<> mOnClick;
};

}  // namespace engine::ui
