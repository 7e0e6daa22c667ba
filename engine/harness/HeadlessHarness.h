#pragma once
// Runs the engine with no window: frames of exactly 1/60 s on a virtual clock, scripted pointer and
// key input in screen pixels (origin bottom-left), app pause and resume. Tests of gameplay and screens
// drive the real scenes through it; nothing waits on the wall clock.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Vector2.h"

namespace engine {

class HeadlessHarness {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    struct Options {
        // The screen the UI lays out against; the default is the game's portrait window.
        int screenWidth = 720;
        int screenHeight = 1280;
        // Seeds engine::Random for a repeatable run.
        unsigned long long seed = 1;
    };

    HeadlessHarness();
    explicit HeadlessHarness(const Options& options);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    Engine& GetEngine() { return *mEngine; }

    void Step(int frames = 1);
    // Frames until `seconds` of virtual time have passed (rounded up to whole frames).
    void StepSeconds(double seconds);
    // Steps until `done` holds, at most `maxFrames`; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    long long FramesRun() const { return mFrames; }

    // Input for the next frame.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    // Down at `from`, moves spread over `frames` frames (one per frame), up at `to` on the last.
    void Drag(Vector2 from, Vector2 to, int frames);
    // Down and up on one spot, one frame apart.
    void Tap(Vector2 position);
    void PressKey(KeyCode key);
    void TypeText(const char* utf8);
    void SetAppPaused(bool paused);

private:
    std::unique_ptr<Engine> mEngine;
    long long mFrames = 0;
};

}  // namespace engine
