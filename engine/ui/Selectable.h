#pragma once
// The base of the controls a player presses (Button, InputField): the interactable flag, the pressed
// state and the colour tint they give their target graphic. A control is interactable when its own
// flag is on and every canvas group above it allows interaction; a control that is not still takes
// the hits that land on it (nothing under it gets them) but does nothing with them.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    // Tints multiplied into the target graphic's colour when drawn.
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed{0.784f, 0.784f, 0.784f, 1.0f};
        Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
    };

    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool value);
    bool IsInteractable() const;
    // Between a press on it and the release, while interactable.
    bool IsPressed() const { return mPressed; }
    // Makes this the event system's selected object.
    void Select();

    // The graphic the tint applies to; by default the first graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return mTransition; }
    void SetTransition(Transition transition) { mTransition = transition; }
    const ColorBlock& Colors() const { return mColors; }
    void SetColors(const ColorBlock& colors) { mColors = colors; }
    // The tint for the current state: disabled, pressed or normal (white without a transition).
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnSelect() override {}
    void OnDeselect() override {}
    void OnDisable() override { mPressed = false; }

private:
    Ref<Graphic> mTargetGraphic;
    ColorBlock mColors;
    Transition mTransition = Transition::ColorTint;
    bool mInteractable = true;
    bool mPressed = false;
};

}  // namespace engine::ui
