#pragma once
// The arena's object templates. Each lives in static storage for the whole run (the object pool keys
// its pools by the template's address).
namespace engine {
class Prefab;
}

namespace game::arena {

// A numbered cube: tag "Block" on the cube layer; a rigid body, a solid unit box collider and a 1.1
// trigger box; the body, its six face labels, and the hidden gold and black overlays.
const engine::Prefab& BlockPrefab();
// Where two cubes merge.
const engine::Prefab& MatchEffectPrefab();
// Over a new highest cube.
const engine::Prefab& ComboEffectPrefab();
// Where a shot cube first hits a cube.
const engine::Prefab& ImpactEffectPrefab();
// Where a removed cube leaves.
const engine::Prefab& CannonBallExplosePrefab();

}  // namespace game::arena
