/*
 * Supplies one shared prefab, made on the first call, whose builder creates a coin image in the
 * world it is handed.
 */
#include "game/scenes/screens/FlyingCoin.h"

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/screens/ScreenParts.h"

namespace game {

const engine::Prefab& FlyingCoinPrefab() {
    static const engine::Prefab prefab("FlyingCoin", [](engine::World& world) {
        engine::SceneObject* coin = engine::ui::CreateUIObject(world, "FlyingCoin");
        engine::ui::RectTransform::Of(*coin)->SetSizeDelta(screens::kCoinIconSize);
        // Hits are off, so a coin in flight does not take touches meant for what lies under it.
        screens::AddImage(coin, screens::palette::kCoin, false, "coin");
        return coin;
    });
    return prefab;
}

}  // namespace game
