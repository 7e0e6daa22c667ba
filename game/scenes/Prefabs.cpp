/*
 * Describes the cube and the four effects as builder functions wrapped in engine::Prefab. Each
 * accessor keeps its template in a function-local static, made on the first call and returned by
 * reference from then on. The builders create objects in the world they are handed, not through
 * the current engine. The effects share one builder and differ in name, look, length and clock,
 * and the cube's builder itself asks for the impact effect's template.
 */
#include "game/scenes/Prefabs.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextLabel3D.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/PooledEffect.h"
#include "game/scenes/ArenaLayout.h"

namespace game::arena {

using engine::SceneObject;
using engine::Vector3;

namespace {

// One label per face: its offset from the centre and the rotation that turns its front outwards.
struct Face {
    const char* name;
    Vector3 position;
    Vector3 euler;
};
// An unrotated label fronts towards -z, the player's side. A yaw of 90 turns that front to -x and
// 270 to +x; a pitch of 90 turns it to +y and 270 to -y. Position and rotation must change
// together, or a label faces into the cube.
constexpr Face kFaces[] = {
    {"LabelFront", {0.0f, 0.0f, -kLabelDistance}, {0.0f, 0.0f, 0.0f}},
    {"LabelBack", {0.0f, 0.0f, kLabelDistance}, {0.0f, 180.0f, 0.0f}},
    {"LabelLeft", {-kLabelDistance, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
    {"LabelRight", {kLabelDistance, 0.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
    {"LabelTop", {0.0f, kLabelDistance, 0.0f}, {90.0f, 0.0f, 0.0f}},
    {"LabelBottom", {0.0f, -kLabelDistance, 0.0f}, {270.0f, 0.0f, 0.0f}},
};

// The edge of 1.02 puts the overlay's faces 0.51 from the centre, just outside the labels at
// 0.505, so an active overlay encloses both cube and labels. It gets no collider, so showing it
// does not change what the cube touches.
SceneObject* Overlay(engine::World& world, const char* name, SceneObject* parent, const char* texture,
                     engine::Color color) {
    SceneObject* part = world.CreateObject(name, parent);
    part->GetTransform().SetLocalScale({kOverlayEdge, kOverlayEdge, kOverlayEdge});
    part->SetLayer(kBlockLayer);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("CubeShell");
    renderer->SetTexture(texture);
    renderer->SetColor(color);
    // Inactive in the template, so a cube starts out plain until one of its overlays is switched
    // on.
    part->SetActive(false);
    return part;
}

SceneObject* BuildBlock(engine::World& world) {
    SceneObject* root = world.CreateObject("Block");
    root->SetTag("Block");
    root->SetLayer(kBlockLayer);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(kCubeMass);
    body->SetDrag(kCubeDrag);
    body->SetAngularDrag(kCubeAngularDrag);
    // Two boxes on one body: the solid one, edge 1, does the pushing and resting, while the
    // trigger, edge 1.06, only senses. Giving the solid box the larger edge would hold resting
    // cubes apart.
    auto* solid = root->AddComponent<engine::BoxCollider>();
    solid->SetSize({kCubeEdge, kCubeEdge, kCubeEdge});
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetTrigger(true);
    trigger->SetSize({kTriggerEdge, kTriggerEdge, kTriggerEdge});
    auto* renderer = root->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("RoundedCube");

    auto* block = root->AddComponent<Block>();
    block->Rig = body;
    block->BlockCollition = solid;
    block->BlockTrigger = trigger;
    // Both colliders carry their Block as user data, but only the trigger gets the report filter;
    // the solid box's contacts do not go through HearsTouch.
    solid->SetUser(block);
    trigger->SetUser(block);
    trigger->SetReportFilter(&Block::HearsTouch);
    block->Renderer = renderer;
    // Keeps the address of the shared template, not a copy; this call creates that template if
    // nothing has asked for it yet.
    block->ImpactEffect = &ImpactEffectPrefab();
    // Fills texts with six labels in the order of kFaces. They are children of the cube, so they
    // turn with it.
    for (const Face& face : kFaces) {
        SceneObject* labelObject = world.CreateObject(face.name, root);
        labelObject->SetLayer(kBlockLayer);
        labelObject->GetTransform().SetLocalPosition(face.position);
        labelObject->GetTransform().SetLocalEulerAngles(face.euler);
        block->texts.emplace_back(labelObject->AddComponent<engine::TextLabel3D>());
    }
    SceneObject* gold = Overlay(world, "GoldPart", root, "Rainbow", engine::Color::White());
    block->GoldPart = gold;
    // The renderer is the one Overlay has just added, so this lookup must come after that call.
    block->RainbowRenderer = gold->GetComponent<engine::MeshRenderer>();
    block->BlackPart = Overlay(world, "BlackPart", root, "Boom", engine::Color::FromBytes(30, 30, 36));
    return root;
}

// The pooled effect and its emitter get the same length and the same clock. If the two differed,
// the object could return to the pool in mid-burst or linger after the burst had ended.
SceneObject* BuildEffect(engine::World& world, const char* name, const char* look, float seconds, bool realTime) {
    SceneObject* root = world.CreateObject(name);
    auto* effect = root->AddComponent<PooledEffect>();
    effect->look = look;
    effect->duration = seconds;
    effect->realTime = realTime;
    // What the player sees: the renderer's burst of the same look, playing each time the pool hands
    // the effect out.
    auto* burst = root->AddComponent<engine::ParticleEmitter>();
    burst->look = look;
    burst->duration = seconds;
    burst->realTime = realTime;
    return root;
}

}  // namespace

const engine::Prefab& BlockPrefab() {
    static const engine::Prefab prefab("Block", BuildBlock);
    return prefab;
}

const engine::Prefab& MatchEffectPrefab() {
    static const engine::Prefab prefab("MatchEffect", [](engine::World& world) {
        // The true selects real time, so a merge burst plays on even while game time stands still.
        return BuildEffect(world, "MatchEffect", "Match", kMatchEffectSeconds, true);
    });
    return prefab;
}

const engine::Prefab& ComboEffectPrefab() {
    // Game time, like the controller's 1 s return: the burst holds still under the milestone pop-up.
    static const engine::Prefab prefab("ComboEffect", [](engine::World& world) {
        // 1.3 s outlasts the controller's return at 1 s, and both count game time, so a pause
        // cannot let this timer run out first.
        return BuildEffect(world, "ComboEffect", "Combo", kComboEffectSeconds, false);
    });
    return prefab;
}

const engine::Prefab& ImpactEffectPrefab() {
    static const engine::Prefab prefab("ImpactEffect", [](engine::World& world) {
        return BuildEffect(world, "ImpactEffect", "Impact", kImpactEffectSeconds, true);
    });
    return prefab;
}

const engine::Prefab& CannonBallExplosePrefab() {
    static const engine::Prefab prefab("CannonBallExplose", [](engine::World& world) {
        return BuildEffect(world, "CannonBallExplose", "Explosion", kExplosionSeconds, true);
    });
    return prefab;
}

}  // namespace game::arena
