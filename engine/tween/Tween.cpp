/*
 * Turns the public tween calls into TweenManager calls. Creation goes through TweenManager::Get,
 * which asserts that a manager is installed, while operations on an existing handle go through
 * Find and are skipped without one. End values of different types are flattened into a float array
 * before they reach the manager, which does the actual moving. Handles hold no tween state, so a
 * setting changes the pooled record and the returned copy still names it.
 */
#include "engine/tween/Tween.h"

#include <type_traits>

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Handle operations outlive neither the engine nor the manager: without one they do nothing.
template <class F>
void WithManager(F&& f) {
    // The functor runs at most once, which is why the lambdas below may move their captured
    // arguments into the manager.
    if (TweenManager* manager = TweenManager::Find()) f(*manager);
}

using Channel = TweenManager::TransformChannel;

// `end` holds x, y, z for all axes, or the one axis's value in x.
Tween Shortcut(Transform& transform, Channel channel, int axis, Vector3 end, float duration) {
    // CreateTransform copies three floats for axis -1 and a single one otherwise, so the zeros
    // that the one-axis callers put in y and z are not read.
    const float e[3] = {end.x, end.y, end.z};
    return Tween(TweenManager::Get().CreateTransform(transform, channel, axis, e, duration));
}

// Shared by the four To overloads. T decides both how the end value is flattened and which
// alternative of ValueAccess is filled, and CreateValue takes the number of components from that
// alternative.
template <class T>
Tween Create(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // Zero-filled because CreateValue copies four floats whatever T is.
    float e[4] = {};
    if constexpr (std::is_same_v<T, float>) {
        e[0] = end;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        e[0] = end.x;
        e[1] = end.y;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        e[0] = end.x;
        e[1] = end.y;
        e[2] = end.z;
    } else {
        // Color is the one remaining type the To overloads pass in.
        e[0] = end.r;
        e[1] = end.g;
        e[2] = end.b;
        e[3] = end.a;
    }
    TweenManager::ValueAccess access = TweenManager::Access<T>{std::move(getter), std::move(setter)};
    // The last argument turns off angle handling: a Vector3 given to To is interpolated straight,
    // without the short way round that Rotate takes.
    return Tween(TweenManager::Get().CreateValue(target, std::move(access), e, duration, false));
}

}  // namespace

bool TweenHandleBase::IsActive() const {
    // With no manager there can be no live tween, so the answer is false rather than an assertion.
    TweenManager* manager = TweenManager::Find();
    return manager && manager->IsActive(mHandle);
}
bool TweenHandleBase::IsPlaying() const {
    TweenManager* manager = TweenManager::Find();
    return manager && manager->IsPlaying(mHandle);
}
void TweenHandleBase::Kill(bool complete) const {
    // The manager ignores a handle whose generation is out of date, so killing twice, or after the
    // tween finished, has no effect.
    WithManager([&](TweenManager& m) { m.Kill(mHandle, complete); });
}
void TweenHandleBase::Complete() const { Kill(true); }
void TweenHandleBase::Pause() const {
    // Pausing freezes the position where it is, and that position includes the delay: a tween
    // paused 0.1 s into a 0.3 s delay has 0.2 s left to wait after Play.
    WithManager([&](TweenManager& m) { m.SetPaused(mHandle, true); });
}
void TweenHandleBase::Play() const {
    WithManager([&](TweenManager& m) { m.SetPaused(mHandle, false); });
}

void TweenHandleBase::ApplyDelay(float seconds) const {
    WithManager([&](TweenManager& m) { m.SetDelay(mHandle, seconds); });
}
void TweenHandleBase::ApplyUpdate(bool realTime) const {
    WithManager([&](TweenManager& m) { m.SetRealTime(mHandle, realTime); });
}
void TweenHandleBase::ApplyId(std::string id) const {
    WithManager([&](TweenManager& m) { m.SetId(mHandle, std::move(id)); });
}
void TweenHandleBase::ApplyTarget(const Object* target) const {
    // Replaces the target a shortcut has set, and null unties the tween from its object.
    WithManager([&](TweenManager& m) { m.SetTarget(mHandle, target); });
}
void TweenHandleBase::ApplyOnStart(std::function<void()> callback) const {
    WithManager([&](TweenManager& m) { m.SetOnStart(mHandle, std::move(callback)); });
}
void TweenHandleBase::ApplyOnUpdate(std::function<void()> callback) const {
    WithManager([&](TweenManager& m) { m.SetOnUpdate(mHandle, std::move(callback)); });
}
void TweenHandleBase::ApplyOnComplete(std::function<void()> callback) const {
    WithManager([&](TweenManager& m) { m.SetOnComplete(mHandle, std::move(callback)); });
}

Tween Tween::Move(Transform& transform, Vector3 end, float duration) {
    // Axis -1 moves the whole vector; the one-axis variants below pass 0, 1 or 2 for x, y or z and
    // leave the other two axes to whoever else writes them.
    return Shortcut(transform, Channel::Position, -1, end, duration);
}
Tween Tween::MoveX(Transform& transform, float end, float duration) {
    return Shortcut(transform, Channel::Position, 0, {end, 0.0f, 0.0f}, duration);
}
Tween Tween::MoveY(Transform& transform, float end, float duration) {
    return Shortcut(transform, Channel::Position, 1, {end, 0.0f, 0.0f}, duration);
}
Tween Tween::MoveZ(Transform& transform, float end, float duration) {
    return Shortcut(transform, Channel::Position, 2, {end, 0.0f, 0.0f}, duration);
}
Tween Tween::LocalMove(Transform& transform, Vector3 end, float duration) {
    return Shortcut(transform, Channel::LocalPosition, -1, end, duration);
}
Tween Tween::LocalMoveX(Transform& transform, float end, float duration) {
    return Shortcut(transform, Channel::LocalPosition, 0, {end, 0.0f, 0.0f}, duration);
}
Tween Tween::LocalMoveY(Transform& transform, float end, float duration) {
    return Shortcut(transform, Channel::LocalPosition, 1, {end, 0.0f, 0.0f}, duration);
}
Tween Tween::LocalMoveZ(Transform& transform, float end, float duration) {
    return Shortcut(transform, Channel::LocalPosition, 2, {end, 0.0f, 0.0f}, duration);
}
Tween Tween::Scale(Transform& transform, Vector3 end, float duration) {
    return Shortcut(transform, Channel::LocalScale, -1, end, duration);
}
Tween Tween::Scale(Transform& transform, float end, float duration) {
    // The start is still read per axis, so a scale of (1, 2, 1) sent to 3 grows unevenly and ends
    // uniform.
    return Scale(transform, Vector3(end, end, end), duration);
}
Tween Tween::Rotate(Transform& transform, Vector3 endDegrees, float duration) {
    // The Euler channels make the manager mark the tween as an angle tween, which shortens the
    // turn when it starts.
    return Shortcut(transform, Channel::EulerAngles, -1, endDegrees, duration);
}
Tween Tween::LocalRotate(Transform& transform, Vector3 endDegrees, float duration) {
    return Shortcut(transform, Channel::LocalEulerAngles, -1, endDegrees, duration);
}

Tween Tween::To(const Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                float duration) {
    // The type is named explicitly because it selects the flattening and the accessor kind in
    // Create.
    return Create<float>(target, std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(const Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                Vector2 end, float duration) {
    return Create<Vector2>(target, std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(const Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 end, float duration) {
    return Create<Vector3>(target, std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                float duration) {
    return Create<Color>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // The start value is given here rather than read, so no getter is needed.
    return Tween(TweenManager::Get().CreateCounter(from, to, duration, std::move(onValue)));
}

Tween Tween::SetEase(Ease ease, float overshoot) {
    // A preset ease drops a custom curve set earlier.
    WithManager([&](TweenManager& m) { m.SetEase(mHandle, ease, overshoot); });
    return *this;
}
Tween Tween::SetEase(std::function<float(float)> curve) {
    // A custom curve takes precedence over the preset ease; an empty function leaves the preset in
    // force.
    WithManager([&](TweenManager& m) { m.SetEase(mHandle, std::move(curve)); });
    return *this;
}
Tween Tween::SetLoops(int loops, LoopType loopType) {
    WithManager([&](TweenManager& m) { m.SetLoops(mHandle, loops, loopType); });
    return *this;
}
Tween Tween::SetRelative(bool relative) {
    // This just sets a flag, read once when the tween starts, so it has no effect on a tween
    // already moving.
    WithManager([&](TweenManager& m) { m.SetRelative(mHandle, relative); });
    return *this;
}
Tween Tween::From() {
    // The swap of start and end happens when the tween starts, after its current value has been
    // read.
    WithManager([&](TweenManager& m) { m.SetFrom(mHandle); });
    return *this;
}

}  // namespace engine
