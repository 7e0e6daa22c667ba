#pragma once
// The remote tuning values, read by gameplay and the screen manager at any time. Until the remote
// configuration client arrives they hold their built-in defaults; that client replaces them with the
// fetched values once per run and then sets isFinish.
namespace game {

class FirebaseRemoteConfigMgr {
public:
    static constexpr const char* TIME_BETWEEN_2_INTERS_GAMEPLAY = "TimeBetween2IntersGameplay";
    static constexpr const char* TIME_BETWEEN_2_INTERS_GENERAL = "TimeBetween2IntersGeneral";
    static constexpr const char* AUTO_FIND_NEXT_BLOCK = "AutoFindNextBlock";

    // Seconds of play between two gameplay interstitials.
    inline static float timeBetween2IntersGameplay = 119.0f;
    // Seconds between two interstitials between screens.
    inline static float timeBetween2IntersGeneral = 29.0f;
    // A merged cube's hop aims at the nearest equal cube further on.
    inline static bool autoFindNextBlock = true;
    // The values have been read after the fetch attempt.
    inline static bool isFinish = false;

    // Back to the built-in defaults (tests that change them).
    static void ResetToDefaults() {
        timeBetween2IntersGameplay = 119.0f;
        timeBetween2IntersGeneral = 29.0f;
        autoFindNextBlock = true;
        isFinish = false;
    }
};

}  // namespace game
