#pragma once
// The one owner of the engine's global time scale. Game time stands still while any reason holds it and
// runs again only when the last one lets go, so letting go for one reason never restarts time another
// still holds: an ad that ends while a pop-up shows leaves the game frozen, and so does the app coming
// back from the background while an ad is up.
//
// Each reason is held or not (holding twice is holding once). Every change writes the time scale: 0
// while anything holds, else 1. Main thread only.
namespace game {

enum class PauseReason : unsigned {
    // At least one pop-up shows (the screen manager).
    Popup = 1u << 0,
    // A full-screen ad is up (the ads manager).
    Ad = 1u << 1,
    // The status overlay's spinner shows while a backend operation runs.
    StatusOverlay = 1u << 2,
    // The app is in the background.
    Background = 1u << 3,
};

class GamePause {
public:
    static void Hold(PauseReason reason);
    static void Release(PauseReason reason);
    static bool IsHeld(PauseReason reason);
    // Whether any reason holds time.
    static bool IsPaused();
    // A fresh run: nothing holds and time runs, as the engine's clock starts.
    static void Reset();

private:
    static void Apply();

    static unsigned sHeld;
};

}  // namespace game
