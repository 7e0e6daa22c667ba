#pragma once
// The UI half of the game's everyday helpers (the other half, ExtensionMethods in game/foundation,
// knows nothing of the UI). Only what the screens use so far; each is null-safe and does nothing on a
// missing object.
#include "engine/core/Vector2.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace game {

class ExtensionMethodsUi {
public:
    // Keeps the colour's red, green and blue; sets its alpha (0..1).
    static void SetAlpha(engine::ui::Graphic* graphic, float alpha);
    // The object's RectTransform; null for a missing object or one made without a RectTransform.
    static engine::ui::RectTransform* Rect(const engine::SceneObject* object);
    static engine::Vector2 AnchoredPosition(const engine::SceneObject* object);
    static void SetAnchoredPosition(engine::SceneObject* object, engine::Vector2 position);
};

}  // namespace game
