#pragma once
// The real game scene run headless: the engine's standard subsystems on a virtual clock of exact 1/60 s
// frames, no renderer, the recording audio, a temporary data directory (preference store and save
// files) removed afterwards, and scripted pointer input through the same input surface a player
// touches. Gameplay and screen tests drive the game through it and read its state; none calls a private
// method. On request the real backend runs in-process on an ephemeral loopback port, as the play command
// starts it (app/tarvelo OnlineBackend: its database in the data directory, the cloud SDK pointed at it).
//
// Pointer positions are screen pixels of the 720 x 1280 portrait window, origin bottom-left.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/harness/HeadlessHarness.h"

class OnlineBackend;

namespace server {
class Server;
}

namespace engine {
class SceneObject;
}

namespace game {

class GameManager;
class StateManager;

class HeadlessGame {
public:
    // A saved game in progress, for tests that start from a given arena; Json() writes it as the game
    // does.
    struct SavedCube {
        float x = 0.0f, y = 0.5f, z = 0.0f;
        int index = 0;
        float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f;
    };
    struct SavedGame {
        double score = 10.0;
        int currentNumIndex = -1;
        int highestIndex = 5;
        int reviveTime = 0;
        std::vector<SavedCube> blocks;
        std::string Json() const;
    };

    struct Options {
        unsigned long long seed = 1;
        // A saved game in progress already stored before the scene loads.
        std::string savedGame;
        // The real backend in-process, and the cloud SDK's App (services::cloud::App::DefaultInstance())
        // on it, both up before the scene loads.
        bool backend = false;

        static Options From(const SavedGame& saved);
    };

    HeadlessGame();
    explicit HeadlessGame(const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::HeadlessHarness& Harness() { return *mHarness; }
    GameManager& Game();
    StateManager& Screens();
    const std::filesystem::path& DataDirectory() const { return mDirectory; }
    // The in-process backend's address; empty without Options::backend.
    std::string BackendUrl() const;
    // The in-process server itself, to look beneath the API (its stores); null without Options::backend.
    server::Server* BackendServer() const;

    void Step(int frames = 1) { mHarness->Step(frames); }
    void StepSeconds(double seconds) { mHarness->StepSeconds(seconds); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) { return mHarness->StepUntil(done, maxFrames); }
    // The backend's SDK answers on its own thread in real time and the game hears it in a frame: steps frames,
    // a millisecond of real time apart, until `done` or 10 s have passed. Answers `done()`.
    bool StepUntilAnswered(const std::function<bool()>& done);

    // A spot of the arena's input surface that no HUD control covers.
    static constexpr engine::Vector2 kArenaPoint{360.0f, 640.0f};

    // The home screen is up at start-up: waits until it takes touches, taps its Play button and waits
    // until it has closed and the game runs (time scale 1). False when that did not happen.
    bool PressPlay();
    // Taps the centre of the UI object `object` (a button) found by name, depth first among the active
    // objects under the screen `screen` ("Home", "Pause", "Game", ...). False when there is none.
    bool TapButton(const std::string& screen, const std::string& object);
    // When the top pop-up has finished opening, taps the button a player would take to get back to
    // play (Rating: Later, Compliment: No thanks, Terminate: Continue, Continue: No thanks, GameOver:
    // Restart, Home: Play, Pause: Resume, the rest: Close). True when it tapped.
    bool DismissTopPopup();
    // Whether the pop-up of that name is showing now.
    bool IsShowing(const std::string& popup);
    // Steps until a waiting cube has grown and can be shot; false after `maxFrames`.
    bool WaitUntilArmed(int maxFrames = 120);
    // Pointer down on the arena, moved by `dx` pixels over `frames` frames, then up: drags the waiting
    // cube and shoots it.
    void Shoot(float dx = 0.0f, int frames = 4);
    // Down, moves to x = `toX` (from x = `fromX`) and up, all at the arena point's height.
    void DragX(float fromX, float toX, int frames);

    // The screen pixel of a world position as the arena camera sees it.
    engine::Vector2 WorldToScreen(float x, float y, float z) const;

private:
    std::filesystem::path mDirectory;
    std::unique_ptr<engine::HeadlessHarness> mHarness;
    std::unique_ptr<OnlineBackend> mBackend;
    bool mLogWasEnabled = true;
};

}  // namespace game
