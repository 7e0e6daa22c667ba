#include "game/gameplay/Block.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"
#include "game/foundation/ExtensionMethods.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"
#include "game/online/FirebaseRemoteConfigMgr.h"

namespace game {

using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {
constexpr const char* kBlockTag = "Block";
constexpr const char* kForwardWallTag = "ForwardWall";
// Seconds of real time.
constexpr float kFlightEnd = 1.0f;
constexpr float kContactPauseAfterMerge = 0.2f;
constexpr float kImpactEffectLife = 0.4f;
// Seconds of the labels' fade-in after a merge.
constexpr float kLabelFade = 0.3f;
// The hop without aim assistance: forces in newtons and a torque in newton-metres, for one step.
constexpr Vector3 kHopForceUp{0.0f, 1100.0f, 0.0f};
constexpr Vector3 kHopForceForward{0.0f, 0.0f, 800.0f};
constexpr Vector3 kHopTorque{50.0f, 0.0f, 0.0f};
// The aimed hop's spin about +z, newton-metres.
constexpr float kAimedHopTorque = 30.0f;
// Booster overlays: the grow on arming and the shrink on disarming.
constexpr float kOverlayGrowScale = 1.01f;
constexpr float kOverlayGrow = 0.3f;
constexpr float kOverlayShrinkScale = 0.2f;
constexpr float kOverlayShrink = 0.2f;
}  // namespace

void Block::OnInit(int i) {
    // A recycled cube may still carry delayed calls and tweens of its last life.
    Tweens::Kill(this);
    // Killed before the scale is reset, since a scale tween still running would overwrite it on
    // its next update.
    Tweens::Kill(GetTransform());
    GetTransform().SetLocalScale(Vector3::One());
    canShoot = false;
    isShooting = true;
    isGold = false;
    isBlack = false;
    if (GoldPart) GoldPart->SetActive(false);
    if (BlackPart) BlackPart->SetActive(false);
    for (const auto& label : texts) {
        if (!label) continue;
        Tweens::Kill(label.Get());
        label->SetAlpha(1.0f);
    }
    isMatching = false;
    SetCollidersEnabled(false, false);
    if (Rig) {
        Rig->SetVelocity(Vector3::Zero());
        Rig->SetAngularVelocity(Vector3::Zero());
    }
    matchBlock.Reset();
    FreezeAll();
    GetTransform().SetLocalEulerAngles(Vector3::Zero());
    // The index has to be stored first, because the colour and labels are derived from it.
    index = i;
    UpdateBlockBaseOnIndex();
}

// Index, colour and overlays are left as they are, so they must have been set beforehand.
void Block::OnInitAferRestore(Vector3 angle) {
    SetCollidersEnabled(true, true);
    GetTransform().SetLocalEulerAngles(angle);
    IsShootingTween.Kill();
    isShooting = false;
    Free();
    isMatching = false;
}

void Block::OnShoot() {
    SetCollidersEnabled(true, true);
    // The constraints come off before the velocity is set, as a fully frozen body would not move.
    Free();
    if (Rig) Rig->SetVelocity({0.0f, 0.0f, kShootSpeed});
    // A timer left from an earlier shot would otherwise end this flight too soon.
    IsShootingTween.Kill();
    // Real time: a pop-up that freezes the game does not stretch the flight.
    IsShootingTween = Tweens::DelayedCall(kFlightEnd, [this] { isShooting = false; }, true).SetTarget(this);
}

void Block::OnMatch() {
    // Makes OnTriggerStay return at once, so a paired cube cannot start a second match.
    isMatching = true;
    SetCollidersEnabled(false, false);
    if (Rig) Rig->SetVelocity(Vector3::Zero());
    FreezeAll();
}

void Block::OnInitAfterMatch() {
    // The cube is solid straight away but senses nothing until the delayed call below clears
    // isMatching and turns the trigger on.
    SetCollidersEnabled(true, false);
    isMatching = true;
    Tweens::DelayedCall(
        kContactPauseAfterMerge,
        [this] {
            isMatching = false;
            if (BlockTrigger) BlockTrigger->SetEnabled(true);
        },
        true)
        .SetTarget(this);
    IsShootingTween.Kill();
    // Since the merged cube is not in flight, its next contact neither resets the combo nor plays
    // the landing effects.
    isShooting = false;
    for (const auto& label : texts) {
        if (!label) continue;
        engine::TextLabel3D* l = label.Get();
        // Stops a fade still running from an earlier merge, so that two tweens do not drive the
        // same alpha.
        Tweens::Kill(l);
        l->SetAlpha(0.0f);
        Tween::To(
            l, [l] { return l->Alpha(); }, [l](float a) { l->SetAlpha(a); }, 1.0f, kLabelFade);
    }
    Vector3 target = GameManager::I().GetDirection(*this);
    Free();
    if (!Rig) return;
    if (FirebaseRemoteConfigMgr::autoFindNextBlock) {
        Vector3 velocity = CalculateVelocity(target, GetTransform().Position(), kHopTime);
        Rig->SetVelocity(velocity);
        // The spin follows the sideways direction: a hop towards -x turns about +z, and one
        // towards +x or straight ahead turns about -z.
        Rig->AddTorque({0.0f, 0.0f, velocity.x < 0.0f ? kAimedHopTorque : -kAimedHopTorque});
    } else {
        Rig->AddForce(kHopForceUp, engine::ForceMode::Force);
        Rig->AddForce(kHopForceForward, engine::ForceMode::Force);
        Rig->AddTorque(kHopTorque, engine::ForceMode::Force);
    }
}

void Block::UpdateBlockBaseOnIndex() {
    const std::vector<BlockColor>& colors = GameManager::I().BlockColors;
    if (const BlockColor* entry = ExtensionMethods::GetMod(&colors, index); entry && Renderer) {
        Renderer->SetColor(entry->Block);
    }
    // Computed in floating point, so large indices do not overflow an int: index 0 gives 2 and
    // index 10 gives 2048.
    std::string text = ExtensionMethods::ConvertToSmallText(std::pow(2.0, index + 1), 4);
    for (const auto& label : texts) {
        if (label) label->SetText(text);
    }
}

void Block::TranformToGold() {
    if (!GoldPart) return;
    // A shrink begun by TranformBack may still be running; it would fight the new scale and switch
    // the overlay off when it completes.
    Tweens::Kill(GoldPart->GetTransform());
    isGold = true;
    GoldPart->SetActive(true);
    GoldPart->GetTransform().SetLocalScale(Vector3::One());
    Tween::Scale(GoldPart->GetTransform(), kOverlayGrowScale, kOverlayGrow);
}

void Block::TranformToBlack() {
    if (!BlackPart) return;
    Tweens::Kill(BlackPart->GetTransform());
    isBlack = true;
    BlackPart->SetActive(true);
    BlackPart->GetTransform().SetLocalScale(Vector3::One());
    Tween::Scale(BlackPart->GetTransform(), kOverlayGrowScale, kOverlayGrow);
}

void Block::TranformBack() {
    UpdateBlockBaseOnIndex();
    // The cube stops acting as a booster at once, while the overlays take a moment longer to
    // shrink away.
    isGold = false;
    isBlack = false;
    for (const engine::Ref<engine::SceneObject>& part : {BlackPart, GoldPart}) {
        if (!part) continue;
        engine::SceneObject* object = part.Get();
        // The callback holds a Ref and tests it, because the overlay may be gone by the time the
        // shrink ends.
        engine::Ref<engine::SceneObject> handle = part;
        Tween::Scale(object->GetTransform(), kOverlayShrinkScale, kOverlayShrink).OnComplete([handle] {
            if (handle) handle->SetActive(false);
        });
    }
}

void Block::PrepairToBeDespawn() {
    FreezeAll();
    SetCollidersEnabled(false, false);
}

void Block::Terminate(float delay, bool hasEffect) {
    isMatching = true;
    auto leave = [this, hasEffect] {
        // Read before the despawn, after which the cube belongs to the pool and its position can
        // no longer be relied on.
        Vector3 at = GetTransform().Position();
        GPoolManager::I().Despawn(&GetSceneObject());
        if (!hasEffect) return;
        if (engine::SceneObject* effect = GPoolManager::I().Spawn(GameManager::I().CannonBallExplose)) {
            effect->GetTransform().SetPosition(at);
        }
    };
    // A cube removed without delay leaves in the same call, so the caller sees it gone.
    if (delay <= 0.0f) {
        leave();
        return;
    }
    Tweens::DelayedCall(delay, leave, true).SetTarget(this);
}

void Block::OnPremap() { FreezeAll(); }

void Block::AfterPremap() { Free(); }

// Horizontal speed is distance over time; the vertical part adds half of gravity times time to
// cancel the fall. With gravity y -10, origin (0, 0, 0), target (3, 0, 4) and time 1, d is 5 and
// the result is (3, 5, 4). `time` must be above 0, as it is a divisor.
Vector3 Block::CalculateVelocity(Vector3 target, Vector3 origin, float time) {
    float g = 0.0f;
    if (auto* world = engine::physics::PhysicsWorld::Find()) g = world->Gravity().y;
    float dx = target.x - origin.x;
    float dz = target.z - origin.z;
    float d = std::sqrt(dx * dx + dz * dz);
    float s = d / time;
    float ux = 0.0f;
    float uz = 0.0f;
    // For a target straight above or below, the direction stays zero, which avoids dividing by a
    // distance near 0.
    if (d > 0.00001f) {
        ux = dx / d;
        uz = dz / d;
    }
    return {s * ux, (target.y - origin.y) / time + std::fabs(g) * 0.5f * time, s * uz};
}

void Block::Update() {
    if (!isGold) return;
    // One texture width per second of game time.
    rainbowTextureOfset -= engine::Time::DeltaTime();
    if (RainbowRenderer) RainbowRenderer->SetMainTextureOffset({rainbowTextureOfset, 0.0f});
}

// Most touches change nothing: a cube resting against cubes of other values, or one already merging.
// The physics skips those before any handler runs; everything else reaches OnTriggerStay, which asks
// the same question first, so the two cannot drift apart.
bool Block::HearsTouch(const engine::Collider& trigger, const engine::Collider& other) {
    const Block* self = trigger.User<Block>();
    return self == nullptr || self->CaresAbout(other);
}

bool Block::CaresAbout(const engine::Collider& other) const {
    if (isMatching) return false;
    if (isShooting || isGold || isBlack) return true;
    if (const Block* otherBlock = other.User<Block>()) return otherBlock->index == index || otherBlock->isGold;
    // A resting cube acts only on cubes; one the template did not make is found by its tag.
    return other.GetSceneObject().CompareTag(kBlockTag);
}

void Block::OnTriggerStay(engine::Collider& other) {
    if (!CaresAbout(other)) return;
    // A cube's boxes carry the cube (the cube template sets them), so the common contact, cube on cube,
    // needs neither a tag compare nor a component search.
    Block* otherBlock = other.User<Block>();
    engine::SceneObject& otherObject = other.GetSceneObject();
    if (otherBlock != nullptr || otherObject.CompareTag(kBlockTag)) {
        if (isShooting) {
            GameManager::I().ResetComboCount();
            EndFlight();
            PlayImpact(other);
        }
        if (otherBlock == nullptr) otherBlock = otherObject.GetComponent<Block>();
        if (otherBlock == nullptr) return;
        bool booster = isGold || isBlack;
        if (!(otherBlock->index == index || otherBlock->isGold || booster)) return;
        if (otherBlock->isGold && booster) return;
        if (otherBlock->isBlack && booster) return;
        if (isGold) {
            // The rainbow cube takes the value of what it touches.
            index = otherBlock->index;
            UpdateBlockBaseOnIndex();
        }
        isMatching = true;
        if (isBlack) {
            GameManager::I().BlackHitBlock(this, otherBlock);
        } else {
            matchBlock = otherBlock;
            GameManager::I().AddMatchBlock(this);
        }
        return;
    }
    if (isShooting && otherObject.CompareTag(kForwardWallTag)) {
        if (isBlack) {
            GameManager::I().BlackHitWall(this);
            return;
        }
        EndFlight();
    }
}

void Block::SetCollidersEnabled(bool solid, bool trigger) {
    if (BlockCollition) BlockCollition->SetEnabled(solid);
    if (BlockTrigger) BlockTrigger->SetEnabled(trigger);
}

void Block::FreezeAll() {
    if (Rig) Rig->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

void Block::Free() {
    if (!Rig) return;
    Rig->SetConstraints(engine::RigidbodyConstraints::None);
    // A sleeping body is skipped by the simulation, so lifting the constraints alone might not set
    // it moving.
    Rig->WakeUp();
}

// The shot cube's first hit: a light haptic and the "put" sound, and it no longer counts as in flight.
void Block::EndFlight() {
    VibrateManager::I().Haptic(HapticTypes::LightImpact);
    IsShootingTween.Kill();
    isShooting = false;
    AudioSystem::playEffect("put", 1.0f);
}

void Block::PlayImpact(engine::Collider& other) {
    engine::SceneObject* effect = GPoolManager::I().Spawn(ImpactEffect);
    if (effect == nullptr) return;
    // Places the effect on the touched collider, at the point nearest this cube's centre.
    effect->GetTransform().SetPosition(other.ClosestPoint(GetTransform().Position()));
    engine::Ref<engine::SceneObject> handle = effect;
    // No target is set, so the kill in OnInit does not cancel this call, and the effect returns to
    // the pool even if the cube is reused first.
    Tweens::DelayedCall(
        kImpactEffectLife,
        [handle] {
            if (handle) GPoolManager::I().Despawn(handle.Get());
        },
        true);
}

}  // namespace game
