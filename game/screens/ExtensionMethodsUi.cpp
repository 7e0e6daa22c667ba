/*
 * Puts null checks around common UI calls; both position helpers go through Rect, so a null object
 * and one without a RectTransform are handled alike.
 */
#include "game/screens/ExtensionMethodsUi.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ExtensionMethodsUi::SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->SetAlpha(alpha);
}

engine::ui::RectTransform* ExtensionMethodsUi::Rect(const engine::SceneObject* object) {
    return object != nullptr ? engine::ui::RectTransform::Of(*object) : nullptr;
}

// A missing rectangle gives a default Vector2, which looks like a real position; callers who must
// know ask Rect first.
engine::Vector2 ExtensionMethodsUi::AnchoredPosition(const engine::SceneObject* object) {
    engine::ui::RectTransform* rect = Rect(object);
    return rect != nullptr ? rect->AnchoredPosition() : engine::Vector2();
}

void ExtensionMethodsUi::SetAnchoredPosition(engine::SceneObject* object, engine::Vector2 position) {
    if (engine::ui::RectTransform* rect = Rect(object)) rect->SetAnchoredPosition(position);
}

}  // namespace game
