/*
 * Turns a cube resting at the launch line into a timed warning that ends the game unless the line
 * clears first. Watch polls physics and starts or stops the warning only when isDanger flips, so a
 * cube that stays put does not restart the countdown. The countdown is the tween sequence itself:
 * when it completes it calls the owner's callback, and killing it is what prevents game over.
 */
#include "game/gameplay/DangerWatch.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioSystem.h"
#include "game/gameplay/Block.h"

namespace game {

using engine::Tween;
using engine::Tweens;

namespace {

// Seconds.
constexpr float kWarningFadeBack = 0.2f;
constexpr float kWarningLead = 0.2f;
// The warning's beats: seconds to red, then back to the calm colour. With the 0.2 s lead the
// sequence lasts 3.94 s.
struct Beat {
    float toRed;
    float back;
};
constexpr Beat kBeats[] = {{0.5f, 0.5f},  {0.4f, 0.4f},  {0.3f, 0.3f},  {0.2f, 0.2f},
                           {0.15f, 0.1f}, {0.14f, 0.1f}, {0.13f, 0.1f}, {0.12f, 0.1f}};

}  // namespace

DangerWatch::DangerWatch(const engine::Component& owner, const engine::Vector3& initPos,
                         const std::uint32_t& boxOverlap, const engine::Ref<engine::SpriteRenderer>& spriteWarning,
                         const engine::Color& warningNormal, const engine::Color& warningRed,
                         std::function<void()> onWarningComplete)
    : mOwner(owner),
      mInitPos(initPos),
      mBoxOverlap(boxOverlap),
      mSpriteWarning(spriteWarning),
      mWarningNormal(warningNormal),
      mWarningRed(warningRed),
      mOnWarningComplete(std::move(onWarningComplete)) {}

void DangerWatch::Watch() {
    engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::Find();
    // Without physics the state of the zone is unknown, so a running warning is left as it is.
    if (physics == nullptr) return;
    for (engine::Collider* collider :
         physics->OverlapBox(mInitPos, kDangerHalfExtents, engine::Quaternion::Identity(), mBoxOverlap)) {
        Block* block = collider->GetSceneObject().GetComponent<Block>();
        if (block == nullptr || block->IsShooting()) continue;
        if (!isDanger) {
            isDanger = true;
            PlaySequenceWarning();
        }
        // One resting cube is enough, so the search ends here; reaching the code after the loop
        // means that none was found.
        return;
    }
    if (isDanger) Calm();
}

void DangerWatch::PlaySequenceWarning() {
    SequenceSprite = engine::Sequence::Create();
    engine::SpriteRenderer* sprite = mSpriteWarning.Get();
    if (sprite != nullptr) {
        // A fade left over from CancelWarning would otherwise still write the colour while the
        // beats begin.
        Tweens::Kill(sprite);
        sprite->SetColor(mWarningNormal);
    }
    SequenceSprite.AppendInterval(kWarningLead);
    if (sprite != nullptr) {
        auto colorTo = [sprite](engine::Color end, float seconds) {
            return Tween::To(
                sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); },
                end, seconds);
        };
        for (const Beat& beat : kBeats) {
            SequenceSprite.Append(
                colorTo(mWarningRed, beat.toRed).OnStart([] { AudioSystem::playEffect("eff_common_btn_01", 1.0f); }));
            SequenceSprite.Append(colorTo(mWarningNormal, beat.back));
        }
    } else {
        float total = 0.0f;
        for (const Beat& beat : kBeats) total += beat.toRed + beat.back;
        // With no marker, an empty wait of the same length, 1.94 s to red plus 1.8 s back, keeps
        // the time to game over at 3.94 s.
        SequenceSprite.AppendInterval(total);
    }
    SequenceSprite.OnComplete([this] { mOnWarningComplete(); }).SetTarget(&mOwner);
}

void DangerWatch::CancelWarning() {
    // Killed without completing, so the callback does not run. This comes before the sprite check
    // because the countdown exists even with no marker.
    SequenceSprite.Kill(false);
    engine::SpriteRenderer* sprite = mSpriteWarning.Get();
    if (sprite == nullptr) return;
    Tweens::Kill(sprite);
    Tween::To(
        sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); },
        mWarningNormal, kWarningFadeBack);
}

void DangerWatch::Calm() {
    isDanger = false;
    CancelWarning();
}

}  // namespace game
