/*
 * Builds an Engine with the standard subsystems and advances it by fixed steps. The input calls
 * queue events on the engine and return; the events wait for a later Step, while Drag and Tap step
 * frames themselves.
 */
#include "engine/harness/HeadlessHarness.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/harness/EngineSetup.h"

namespace engine {

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Options{}) {}

HeadlessHarness::HeadlessHarness(const Options& options) {
    // Screen and Random are process-wide, so they are set up before the engine exists. Two
    // harnesses alive together would share them.
    Screen::Reset();
    Screen::SetSize(options.screenWidth, options.screenHeight);
    Random::SetIntSource(nullptr);
    Random::Seed(options.seed);
    mEngine = std::make_unique<Engine>();
    InstallEngineSubsystems(*mEngine);
}

HeadlessHarness::~HeadlessHarness() {
    // The engine goes first, so its teardown still sees this run's screen size.
    mEngine.reset();
    Screen::Reset();
}

void HeadlessHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        mEngine->Step(kFrameSeconds);
        ++mFrames;
    }
}

void HeadlessHarness::StepSeconds(double seconds) {
    // The small allowance keeps 0.3 s at 18 frames rather than 19 through rounding.
    Step(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
}

// Tests before each frame and once after the last, so a condition that already holds costs no
// frames and maxFrames of 0 still tests once.
bool HeadlessHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void HeadlessHarness::PointerDown(Vector2 position) {
    mEngine->GetInput().QueuePointer({PointerEvent::Kind::Down, position});
}

void HeadlessHarness::PointerMove(Vector2 position) {
    mEngine->GetInput().QueuePointer({PointerEvent::Kind::Move, position});
}

void HeadlessHarness::PointerUp(Vector2 position) {
    mEngine->GetInput().QueuePointer({PointerEvent::Kind::Up, position});
}

void HeadlessHarness::Drag(Vector2 from, Vector2 to, int frames) {
    PointerDown(from);
    Step();
    // The press has a frame to itself, so 4 frames from x = 0 to 100 run 5 in total: down, then
    // moves to 25, 50, 75 and 100, with the release queued behind the last move.
    int moves = frames > 1 ? frames : 1;
    for (int i = 1; i <= moves; ++i) {
        PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)));
        if (i == moves) PointerUp(to);
        Step();
    }
}

void HeadlessHarness::Tap(Vector2 position) {
    PointerDown(position);
    Step();
    PointerUp(position);
    Step();
}

void HeadlessHarness::PressKey(KeyCode key) { mEngine->GetInput().QueueKey(key); }

void HeadlessHarness::TypeText(const char* utf8) { mEngine->GetInput().QueueText(utf8); }

void HeadlessHarness::SetAppPaused(bool paused) { mEngine->QueueApplicationPause(paused); }

}  // namespace engine
