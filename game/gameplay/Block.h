#pragma once
// One numbered cube: a physical body with a solid box collider, a slightly larger trigger box that
// senses contacts, number labels on its faces, a coloured body and two overlays that make it a booster
// cube (gold: the rainbow booster, black: the boom booster). Index i gives the value 2^(i+1).
//
// Cubes come from and go back to the object pool; every entry operation (OnInit and the ones after
// it) resets the whole state, so a recycled cube carries nothing over. The cube decides on each
// contact for itself and reports same-value contacts to GameManager, which pairs and merges them.
//
// Time: the 1 s end of flight, the 0.2 s contact pause after a merge, the 0.4 s impact effect and the
// Terminate delay run on real time; the rainbow scroll on game time. Main thread only.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class BoxCollider;
class Collider;
class MeshRenderer;
class Prefab;
class Rigidbody;
class TextLabel3D;
}  // namespace engine

namespace game {

class Block : public engine::Component {
public:
    // Set in the cube template.
    engine::Ref<engine::Rigidbody> Rig;
    engine::Ref<engine::BoxCollider> BlockCollition;
    engine::Ref<engine::BoxCollider> BlockTrigger;
    engine::Ref<engine::SceneObject> GoldPart;
    engine::Ref<engine::SceneObject> BlackPart;
    engine::Ref<engine::MeshRenderer> Renderer;
    const engine::Prefab* ImpactEffect = nullptr;
    engine::Ref<engine::MeshRenderer> RainbowRenderer;
    std::vector<engine::Ref<engine::TextLabel3D>> texts;

    bool IsGold() const { return isGold; }
    bool IsBlack() const { return isBlack; }
    int Index() const { return index; }
    // Changes the value without refreshing the look (UpdateBlockBaseOnIndex does that).
    void SetIndex(int value) { index = value; }
    Block* MatchBlock() const { return matchBlock.Get(); }
    bool IsMatching() const { return isMatching; }
    bool CanShoot() const { return canShoot; }
    void SetCanShoot(bool value) { canShoot = value; }
    bool IsShooting() const { return isShooting; }

    // Full reset to a frozen cube of index `i` with both colliders off, in flight (isShooting).
    void OnInit(int i);
    // A resting physical cube with the given local Euler angles (degrees): restored and premade cubes.
    void OnInitAferRestore(engine::Vector3 angle);
    // Colliders on, physics free, 30 units/s along +z; in flight for 1 s of real time at most.
    void OnShoot();
    // A paired cube freezes and loses its colliders before it leaves.
    void OnMatch();
    // The freshly merged cube hops towards the nearest equal cube further on (or straight on).
    void OnInitAfterMatch();
    // Colour and labels from the index.
    void UpdateBlockBaseOnIndex();
    void TranformToGold();
    void TranformToBlack();
    void TranformBack();
    // Frozen, both colliders off.
    void PrepairToBeDespawn();
    // Back to the pool after `delay` s of real time, with an explosion when `hasEffect`.
    void Terminate(float delay, bool hasEffect);
    // Frozen during the opening drop, free afterwards.
    void OnPremap();
    void AfterPremap();

    // The launch velocity that carries a body from `origin` to `target` in `time` s under the physics
    // gravity, ignoring drag.
    static engine::Vector3 CalculateVelocity(engine::Vector3 target, engine::Vector3 origin, float time);

    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    // The cube trigger's report filter: whether its cube could act on touching `other` now.
    static bool HearsTouch(const engine::Collider& trigger, const engine::Collider& other);

    // Shot speed along +z, units/s; the hop's flight time, s.
    static constexpr float kShootSpeed = 30.0f;
    static constexpr float kHopTime = 1.3f;

private:
    bool CaresAbout(const engine::Collider& other) const;
    void SetCollidersEnabled(bool solid, bool trigger);
    void FreezeAll();
    void Free();
    void EndFlight();
    void PlayImpact(engine::Collider& other);

    bool isGold = false;
    bool isBlack = false;
    int index = 0;
    engine::Ref<Block> matchBlock;
    bool isMatching = false;
    bool canShoot = false;
    bool isShooting = false;
    engine::Tween IsShootingTween;
    float rainbowTextureOfset = 0.0f;
};

}  // namespace game
