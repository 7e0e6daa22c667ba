#pragma once
// A timeline of tweens, intervals and callbacks advanced as one tween. Appended items run one after
// another; joined ones run alongside the previous item. Timing is exact: a sequence of a 0.3 s
// tween, a 0.2 s interval and a 0.5 s tween completes 1.0 s after it starts, however the frames fall.
// A tween placed in a sequence no longer runs by itself: its own delay becomes part of its slot, the
// sequence's update mode replaces its own, and its start value is read when the sequence reaches it.
// A tween in a sequence whose target is destroyed drops out silently; the rest of the sequence goes on.
// Build the sequence completely before the first frame advances it.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenSettings<Sequence> {
public:
    // An empty handle: inactive.
    Sequence() = default;
    explicit Sequence(TweenHandle handle) : TweenSettings(handle) {}

    static Sequence Create();

    // At the end of the timeline so far.
    Sequence Append(const Tween& tween);
    Sequence Append(const Sequence& sequence);
    // Starting with the item appended or inserted last.
    Sequence Join(const Tween& tween);
    Sequence Join(const Sequence& sequence);
    // At `atSeconds` from the sequence's start, regardless of the other items.
    Sequence Insert(float atSeconds, const Tween& tween);
    Sequence AppendInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atSeconds, std::function<void()> callback);

    // A plain Tween handle naming the same sequence (for members typed Tween).
    operator Tween() const { return Tween(mHandle); }
};

}  // namespace engine
