/*
 * Takes one waiting cube at a time through a cycle: CreateInitBlock spawns and grows it, the touch
 * handlers slide it, Launch shoots it, and HandOver moves it to the lane and schedules the next
 * CreateInitBlock. The handle to the waiting cube ties the steps together: while it is empty,
 * drags and guide moves do nothing and a release reports false. Dragging also needs an earlier
 * OnTouchDown, which sets the starting pointer.
 */
#include "game/gameplay/Launcher.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioSystem.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/LaneCubes.h"

namespace game {

using engine::Ref;
using engine::SceneObject;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {
// Seconds: the armed cube and the guide wait, then grow in.
constexpr float kArmDelay = 0.1f;
constexpr float kArmGrow = 0.2f;
}  // namespace

Launcher::Launcher(const engine::Component& owner, LaneCubes& lane, const engine::Prefab* const& blockPrefab,
                   const Vector3& initPos, const Ref<SceneObject>& director)
    : mOwner(owner), mLane(lane), mBlockPrefab(blockPrefab), mInitPos(initPos), mDirector(director) {}

void Launcher::CreateInitBlock(int i) {
    Block* block = GPoolManager::I().SpawnWith<Block>(mBlockPrefab);
    if (block == nullptr) {
        engine::Log::Error("[GameManager]>>CreateInitBlock>>the cube template has no Block");
        return;
    }
    SceneObject* object = &block->GetSceneObject();
    object->SetActive(true);
    _currentInitBlock = block;
    object->GetTransform().SetPosition(mInitPos);
    BlockIndexController& window = BlockIndexController::I();
    // Any index below the window's bottom is replaced, not just -1: with a bottom of 2, a request
    // for 1 also draws a new index.
    if (i < window.BotLimit()) i = window.ValidIndex();
    block->OnInit(i);

    if (SceneObject* director = mDirector.Get()) {
        director->SetActive(true);
        engine::Transform& t = director->GetTransform();
        Vector3 scale = t.LocalScale();
        // Only x starts from zero, so the guide opens sideways and keeps its y and z scale.
        t.SetLocalScale({0.0f, scale.y, scale.z});
        Tweens::Kill(t);
        Tween::Scale(t, Vector3{1.0f, scale.y, scale.z}, kArmGrow).SetDelay(kArmDelay).SetEase(engine::Ease::OutBack);
    }

    engine::Transform& t = object->GetTransform();
    t.SetLocalScale(Vector3::Zero());
    // The cube may be destroyed before it has grown, so the callback holds a checked handle
    // instead of a pointer. It enables shooting 0.3 s after arming (0.1 s wait plus 0.2 s growth).
    Ref<Block> handle = block;
    Tween::Scale(t, 1.0f, kArmGrow).SetDelay(kArmDelay).SetEase(engine::Ease::OutBack).OnComplete([handle] {
        if (handle) handle->SetCanShoot(true);
    });
}

void Launcher::OnTouchDown(Vector2 pointer) {
    _mouseState = true;
    previouseMousePos = pointer;
}

// The pointer is remembered even when the cube may not move yet; otherwise the cube would jump by
// the whole missed distance once it becomes ready.
void Launcher::OnTouchMove(Vector2 pointer, bool isFinish) {
    UpdateCurrentBlockPos(pointer, isFinish);
    previouseMousePos = pointer;
}

// Moves by the change since the last pointer, so a touch anywhere leaves the cube where it is.
// From x = 1.9, a 30 pixel move gives 2.2, clamped to 2.
void Launcher::UpdateCurrentBlockPos(Vector2 pointer, bool isFinish) {
    Block* block = _currentInitBlock.Get();
    if (block == nullptr || !_mouseState || isFinish || !block->CanShoot()) return;
    engine::Transform& t = block->GetTransform();
    Vector3 p = t.Position();
    // Pixels straight to world units: no scaling by screen size or density.
    p.x = std::clamp(p.x + (pointer.x - previouseMousePos.x) * kDragUnitsPerPixel, -kDragLimit, kDragLimit);
    t.SetPosition(p);
}

bool Launcher::OnTouchUp() {
    _mouseState = false;
    Block* block = _currentInitBlock.Get();
    return block != nullptr && block->CanShoot();
}

void Launcher::Launch(Block& block) {
    AudioSystem::playEffect("se_blockdown", 1.0f);
    block.OnShoot();
}

// Launch leaves the handle in place, so the shot cube still counts as waiting until this runs. The
// delayed call captures this launcher by plain pointer, so it must not outlive it.
void Launcher::HandOver(Block& block) {
    mLane.Add(&block);
    _currentInitBlock.Reset();
    // Game time: the re-arm waits while a pop-up holds the time scale at 0.
    Tweens::DelayedCall(kRearmDelay, [this] { CreateInitBlock(-1); }).SetId(kCreateInitBlockId).SetTarget(&mOwner);
    if (mDirector) mDirector->SetActive(false);
}

void Launcher::GuideFollows() {
    Block* block = _currentInitBlock.Get();
    if (block == nullptr || !mDirector) return;
    engine::Transform& t = mDirector->GetTransform();
    Vector3 p = t.Position();
    p.x = block->GetTransform().Position().x;
    t.SetPosition(p);
}

void Launcher::ReturnWaiting() {
    if (Block* waiting = _currentInitBlock.Get()) GPoolManager::I().Despawn(&waiting->GetSceneObject());
    _currentInitBlock.Reset();
}

// Completing the call runs CreateInitBlock at once, so this must come before ReturnWaiting if the
// launch point is to end up empty.
void Launcher::CompletePendingRearm() { Tweens::Complete(kCreateInitBlockId); }

void Launcher::KillPendingRearm() { Tweens::KillById(kCreateInitBlockId, false); }

}  // namespace game
