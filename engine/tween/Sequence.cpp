/*
 * Forwards the building calls of a sequence handle to TweenManager, which holds the item list. The
 * handle carries just a pool index and a generation, so the copy returned by a building call names
 * the same sequence and calls chain. Items are recorded in call order; their start times are
 * worked out later by TweenManager::LayOut.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
using Placement = TweenManager::Placement;
}

Sequence Sequence::Create() { return Sequence(TweenManager::Get().CreateSequence()); }

Sequence Sequence::Append(const Tween& tween) {
    // The time is ignored for Append and Join: LayOut derives their start from the items before
    // them.
    TweenManager::Get().SequenceAdd(mHandle, tween.Handle(), Placement::Append, 0.0f);
    return *this;
}
Sequence Sequence::Append(const Sequence& sequence) {
    TweenManager::Get().SequenceAdd(mHandle, sequence.Handle(), Placement::Append, 0.0f);
    return *this;
}
Sequence Sequence::Join(const Tween& tween) {
    TweenManager::Get().SequenceAdd(mHandle, tween.Handle(), Placement::Join, 0.0f);
    return *this;
}
Sequence Sequence::Join(const Sequence& sequence) {
    TweenManager::Get().SequenceAdd(mHandle, sequence.Handle(), Placement::Join, 0.0f);
    return *this;
}
Sequence Sequence::Insert(float atSeconds, const Tween& tween) {
    TweenManager::Get().SequenceAdd(mHandle, tween.Handle(), Placement::Insert, atSeconds);
    return *this;
}
Sequence Sequence::AppendInterval(float seconds) {
    // The interval becomes an item of its own and pushes back whatever is appended after it.
    TweenManager::Get().SequenceInterval(mHandle, seconds);
    return *this;
}
Sequence Sequence::AppendCallback(std::function<void()> callback) {
    TweenManager::Get().SequenceCallback(mHandle, std::move(callback), Placement::Append, 0.0f);
    return *this;
}
Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenManager::Get().SequenceCallback(mHandle, std::move(callback), Placement::Insert, atSeconds);
    return *this;
}

}  // namespace engine
