#pragma once
// The flying coin of the in-game coin burst: a copy of the HUD's coin icon, pooled by GPoolManager. It
// lives in static storage for the whole run (the pool keys its pools by the template's address).
namespace engine {
class Prefab;
}

namespace game {

const engine::Prefab& FlyingCoinPrefab();

}  // namespace game
