/*
 * Collects input events between frames and turns them into one frame's state. BeginFrame swaps
 * each queue with last frame's list and empties it, so what a listener queues during the loop
 * waits for the next frame. Keys and text last one frame, while mPointerHeld carries over.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::QueuePointer(PointerEvent event) { mQueuedPointers.push_back(event); }
void Input::QueueKey(KeyCode key) { mQueuedKeys.push_back(key); }
void Input::QueueText(std::string_view utf8) { mQueuedText.append(utf8); }

void Input::BeginFrame() {
    mPointerDown = false;
    mPointerUp = false;
    mFramePointers.swap(mQueuedPointers);
    mQueuedPointers.clear();
    mFrameKeys.swap(mQueuedKeys);
    mQueuedKeys.clear();
    mText.swap(mQueuedText);
    mQueuedText.clear();
    for (const PointerEvent& e : mFramePointers) {
        mPointerPosition = e.position;
        // A press and release in one frame leaves both flags set and mPointerHeld false.
        if (e.kind == PointerEvent::Kind::Down) {
            mPointerDown = true;
            mPointerHeld = true;
        } else if (e.kind == PointerEvent::Kind::Up) {
            mPointerUp = true;
            mPointerHeld = false;
        }
        if (mListener) mListener(e);
    }
}

bool Input::GetKeyDown(KeyCode key) const {
    return std::find(mFrameKeys.begin(), mFrameKeys.end(), key) != mFrameKeys.end();
}

}  // namespace engine
