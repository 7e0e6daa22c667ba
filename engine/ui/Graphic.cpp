/*
 * Ties a graphic to the rectangle and canvas of its object, asserting on Awake that the rectangle
 * exists.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Awake() {
    TV_ASSERT(RectTransform::Of(GetSceneObject()) != nullptr,
              "UI graphics need a UI object: create it with engine::ui::CreateUIObject");
}

RectTransform& Graphic::GetRectTransform() const {
    RectTransform* rect = RectTransform::Of(GetSceneObject());
    TV_ASSERT(rect != nullptr, "UI graphics need a UI object: create it with engine::ui::CreateUIObject");
    return *rect;
}

Canvas* Graphic::GetCanvas() const {
    // Unlike GetRectTransform, a missing rectangle gives null here instead of an assertion, so
    // callers must handle null.
    RectTransform* rect = RectTransform::Of(GetSceneObject());
    return rect ? rect->GetCanvas() : nullptr;
}

}  // namespace engine::ui
