#pragma once
// Tweens: a value moved from where it stands to an end value over a duration with an ease, on game
// time (stops at time scale 0) or real time. Handles are small values that read as inactive once
// their tween has finished or was killed; every call on an inactive handle does nothing.
//
// A tween tied to a target object dies silently (no callbacks, no more writes) as soon as the target
// is destroyed. The start value is read when the tween starts moving, after its delay. A tween that
// completes writes exactly its end value. The default ease is OutQuad.
//
// Created tweens are advanced by TweenManager (installed into the Engine) in FramePhase::Tweens,
// first in the frame they were created in, unless created during the tween update itself, then from
// the next frame. Durations and delays are in seconds.
//
//   Tween::Move(transform, end, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Transform;

// Which record of the tween pool a handle names; a record reused later has a newer generation.
struct TweenHandle {
    static constexpr std::uint32_t InvalidIndex = 0xFFFFFFFFu;
    std::uint32_t index = InvalidIndex;
    std::uint32_t generation = 0;
    constexpr bool operator==(const TweenHandle&) const = default;
};

enum class LoopType {
    Restart,  // every cycle runs from the start value to the end value
    Yoyo,     // odd cycles run back from the end value to the start value
};

// Control shared by tween and sequence handles.
class TweenHandleBase {
public:
    // Alive: not finished, not killed, target (if any) not destroyed.
    bool IsActive() const;
    // Alive and not paused; a tween in its delay is playing.
    bool IsPlaying() const;
    // Stops the tween. With complete, it first jumps to its end value and fires OnStart (if it had not
    // started) and OnComplete. Safe from inside any tween callback, its own included.
    void Kill(bool complete = false) const;
    // Same as Kill(true).
    void Complete() const;
    void Pause() const;
    void Play() const;

    TweenHandle Handle() const { return mHandle; }
    bool operator==(const TweenHandleBase& other) const { return mHandle == other.mHandle; }

protected:
    TweenHandleBase() = default;
    explicit TweenHandleBase(TweenHandle handle) : mHandle(handle) {}

    void ApplyDelay(float seconds) const;
    void ApplyUpdate(bool realTime) const;
    void ApplyId(std::string id) const;
    void ApplyTarget(const Object* target) const;
    void ApplyOnStart(std::function<void()> callback) const;
    void ApplyOnUpdate(std::function<void()> callback) const;
    void ApplyOnComplete(std::function<void()> callback) const;

    TweenHandle mHandle;
};

// The fluent settings shared by tweens and sequences; each returns the handle so calls chain.
// Settings are meant to be made right after creation, before the first frame advances the tween.
template <class Self>
class TweenSettings : public TweenHandleBase {
public:
    // Seconds of waiting before the tween starts moving (and reads its start value).
    Self SetDelay(float seconds) { ApplyDelay(seconds); return This(); }
    // true: real (unscaled) time, runs while the time scale is 0; false (default): game time.
    Self SetUpdate(bool realTime) { ApplyUpdate(realTime); return This(); }
    // For Tweens::Complete(id) and Tweens::KillById(id). An int id is the same as its decimal text.
    Self SetId(std::string id) { ApplyId(std::move(id)); return This(); }
    Self SetId(int id) { ApplyId(std::to_string(id)); return This(); }
    // Ties the tween's lifetime to `target` (used by Tweens::Kill(target)). Shortcuts set it for you;
    // set it on delayed calls and counters whose callbacks reach into an object. A shortcut given
    // another target dies with either object.
    Self SetTarget(const Object* target) { ApplyTarget(target); return This(); }
    // When the delay has ended, before the first value is written.
    Self OnStart(std::function<void()> callback) { ApplyOnStart(std::move(callback)); return This(); }
    // After every value written.
    Self OnUpdate(std::function<void()> callback) { ApplyOnUpdate(std::move(callback)); return This(); }
    // After the end value is written.
    Self OnComplete(std::function<void()> callback) { ApplyOnComplete(std::move(callback)); return This(); }

protected:
    TweenSettings() = default;
    explicit TweenSettings(TweenHandle handle) : TweenHandleBase(handle) {}

private:
    Self This() const { return static_cast<const Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {
public:
    // An empty handle: inactive.
    Tween() = default;
    explicit Tween(TweenHandle handle) : TweenSettings(handle) {}

    // Shortcuts on a transform; the target is the transform's scene object.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween MoveX(Transform& transform, float end, float duration);
    static Tween MoveY(Transform& transform, float end, float duration);
    static Tween MoveZ(Transform& transform, float end, float duration);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& transform, float end, float duration);
    static Tween LocalMoveY(Transform& transform, float end, float duration);
    static Tween LocalMoveZ(Transform& transform, float end, float duration);
    // Local scale.
    static Tween Scale(Transform& transform, Vector3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    // Euler angles in degrees, each axis the short way round (at most 180 degrees).
    static Tween Rotate(Transform& transform, Vector3 endDegrees, float duration);
    static Tween LocalRotate(Transform& transform, Vector3 endDegrees, float duration);

    // Any value reached through a getter and a setter. `target` (may be null) ties the lifetime:
    // neither is called again once it is destroyed.
    static Tween To(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float end, float duration);
    static Tween To(const Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    Vector2 end, float duration);
    static Tween To(const Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 end, float duration);
    static Tween To(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                    Color end, float duration);

    // A counter from `from` to `to` handing each value to `onValue`; no target, so it lives until it
    // is done or killed (give it an id, or SetTarget).
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // Default OutQuad. `overshoot` applies to the Back eases.
    Tween SetEase(Ease ease, float overshoot = Easing::DefaultOvershoot);
    // A custom curve: normalised time 0..1 to progress (0 at 0 and 1 at 1 for a curve that ends on
    // the end value; the end value is written exactly on completion either way).
    Tween SetEase(std::function<float(float)> curve);
    // loops < 0 repeats until killed; Complete() then jumps to the end value. Not inside sequences.
    Tween SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // The end value is an offset from the start value, read when the tween starts.
    Tween SetRelative(bool relative = true);
    // Runs from the end value back to the value found at start.
    Tween From();
};

}  // namespace engine
