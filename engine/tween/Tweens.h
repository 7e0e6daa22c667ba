#pragma once
// Control of tweens by target and by id, and delayed calls. All of these are safe from inside tween
// callbacks. Tweens placed inside sequences are matched too (they drop out of their sequence).
// Where several tweens match, they are completed in the order they were created.
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    // Every tween on `target`; with complete, each first jumps to its end value and fires OnComplete.
    // Returns how many were stopped.
    static int Kill(const Object* target, bool complete = false);
    // The tweens of a transform shortcut (their target is the transform's scene object).
    static int Kill(const Transform& transform, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillById(int id, bool complete = false);
    static int KillAll(bool complete = false);
    // Jumps every tween with that id to its end and fires OnComplete, also those still in their delay.
    static int Complete(std::string_view id);
    static int Complete(int id);

    static bool IsTweening(const Object* target);
    static bool IsTweening(std::string_view id);
    // Active tweens and sequences, nested ones included.
    static int ActiveCount();

    // Calls `callback` once after `delaySeconds` of game time (or real time). Chain SetId to complete
    // it early by id, SetTarget to tie it to an object whose members the callback uses.
    static Tween DelayedCall(float delaySeconds, std::function<void()> callback, bool realTime = false);
};

}  // namespace engine
