#pragma once
// What must be on disk whenever the player may be gone: a phone ends an app in the background without
// warning, and at exit no game code runs once the game scene has gone. Nothing else writes the save
// files (their owners only mark their records changed), so without this the rewarded videos watched
// (the ads record) would never be kept.
namespace game {

class LeavingSave {
public:
    // Writes the mandatory save set when one of its records changed (the file it replaces becomes the
    // backup) and makes the preference store's every write durable. Main thread only.
    static void Write();
};

}  // namespace game
