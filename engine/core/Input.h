#pragma once
// Pointer and key input of one frame. The platform (or a test harness) queues events; the frame loop
// applies them at the start of the frame, then hands pointer events to the listeners (the UI event
// system). Mouse and first finger are one pointer. Positions are screen pixels, origin bottom-left.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class KeyCode { Escape, Back, A, Space, Return, Backspace, Left, Right, Up, Down };

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    Vector2 position;
};

class Input {
public:
    void QueuePointer(PointerEvent event);
    void QueueKey(KeyCode key);
    void QueueText(std::string_view utf8);

    // Frame loop: applies the queued events to this frame's state and notifies listeners.
    void BeginFrame();

    bool GetMouseButton() const { return mPointerHeld; }
    bool GetMouseButtonDown() const { return mPointerDown; }
    bool GetMouseButtonUp() const { return mPointerUp; }
    Vector2 MousePosition() const { return mPointerPosition; }
    bool GetKeyDown(KeyCode key) const;
    const std::string& TextThisFrame() const { return mText; }

    // Only the first finger is ever read; the flag is kept for the game's multi-touch switch.
    bool MultiTouchEnabled() const { return mMultiTouch; }
    void SetMultiTouchEnabled(bool enabled) { mMultiTouch = enabled; }

    using PointerListener = std::function<void(const PointerEvent&)>;
    void SetPointerListener(PointerListener listener) { mListener = std::move(listener); }

private:
    std::vector<PointerEvent> mQueuedPointers;
    std::vector<KeyCode> mQueuedKeys;
    std::string mQueuedText;
    std::vector<PointerEvent> mFramePointers;
    std::vector<KeyCode> mFrameKeys;
    std::string mText;
    PointerListener mListener;
    Vector2 mPointerPosition;
    bool mPointerHeld = false;
    bool mPointerDown = false;
    bool mPointerUp = false;
    bool mMultiTouch = false;
};

}  // namespace engine
