#pragma once
// The player's persistent profile: coins, boosters, switches, the saved game in progress, the best
// score, counters, names and sign-in flags. Every value lives in the preference store under a fixed
// key; GameData keeps nothing itself, so every read goes to the store and sees the latest write made by
// any caller. It never asks the store to flush.
//
// A missing key reads as its default, so a fresh install or an erased store reads exactly the defaults
// listed beside the keys. A key holding a value of the wrong type (or, for the best score, text that is
// not a number) also reads as the default, with an error line under "[GameData]"; the bad value stays
// in the store until the next write of that key replaces it.
//
// Flags are stored as the ints 1 (on) and 0 (off); a flag reads as on only when it holds exactly 1.
//
// The cloud-save record (GetCloudSave, GetCloudMeta, CompareCloudSave, ApplyCloudSave) is built from
// these keys and written back into them (see PlayerData).
//
// The Increase operations and the counters saturate at the int limits rather than wrap.
//
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/Value.h"

namespace game {

class GameData {
public:
    // Keys and their defaults.
    static constexpr const char* KEY_GEM = "diamond";                     // int, 0
    static constexpr const char* KEY_BOOSTER_BOOM = "boosterBoom";        // int, 1
    static constexpr const char* KEY_BOOSTER_RAINBOW = "boosterRainbow";  // int, 1
    static constexpr const char* KEY_MUSIC = "music";                     // flag, 1
    static constexpr const char* KEY_SOUND = "sound";                     // flag, 1
    static constexpr const char* KEY_VIBRATE = "vibrate";                 // flag, 1
    static constexpr const char* KEY_GAME_DATA = "gameData";              // string, empty
    static constexpr const char* KEY_HIGHEST_SCORE = "highestScore";      // string, "0"
    static constexpr const char* KEY_GAMES_COUNT = "gamesCount";          // int, 0
    static constexpr const char* KEY_SESSION = "session";                 // int, 0
    static constexpr const char* KEY_DISPLAY_NAME = "DisplayName";        // string, empty
    static constexpr const char* KEY_COUNTRY_CODE = "CountryCode";        // string, empty
    static constexpr const char* KEY_PROVIDER_GOOGLE = "Provider_Google"; // string, empty
    static constexpr const char* KEY_PROVIDER_APPLE = "Provider_Apple";   // string, empty
    static constexpr const char* KEY_SHOWED_INPUT_NAME_PANEL = "ShowedInputNamePanel";  // flag, 0
    static constexpr const char* KEY_TOURNAMENT_VERSION = "Tournament.Version";         // int, -1
    static constexpr const char* KEY_TOURNAMENT_SCORE = "Tournament.Score";             // int, 0
    static constexpr const char* KEY_HIGHEST_INDEX = "highestIndex";                    // int, 0
    static constexpr const char* KEY_LOGIN_LB = "isLoginLB";                            // flag, 0
    static constexpr const char* KEY_USED_FACEBOOK = "usedToSignInFacebook";            // flag, 0

    GameData() = delete;

    // Coins. No lower bound: spending passes a negative amount and the callers check the balance first.
    static int GetGem();
    static void SetGem(int amount);
    static void IncreaseGem(int amount);

    // Boosters owned. Shooting one passes -1; buying passes the pack size.
    static int GetBoosterBoom();
    static void SetBoosterBoom(int amount);
    static void IncreaseBoosterBoom(int amount);
    static int GetBoosterRainbow();
    static void SetBoosterRainbow(int amount);
    static void IncreaseBoosterRainbow(int amount);

    // Switches, true when on.
    static bool GetIsMusic();
    static void SetIsMusic(bool on);
    static bool GetIsSound();
    static void SetIsSound(bool on);
    static bool GetIsVibrate();
    static void SetIsViBrate(bool on);

    // The saved game in progress, a JSON document, or empty when there is none. The gameplay controller
    // clears it by saving an empty string; ClearSaveGame removes the key.
    static std::string GetGameData();
    static void SaveGame(std::string_view document);
    static bool HasSaveGame();
    static void ClearSaveGame();

    // The best score, stored as the shortest decimal text that reads back as the same double ("1024").
    // SetHighestScore stores only a finite score greater than the stored one: the best never goes down.
    static double GetHighestScore();
    static void SetHighestScore(double score);

    // Games started. OnStartNewGame adds one; SetGameCount overwrites (cloud records only).
    static int GetStartGameCount();
    static void OnStartNewGame();
    static void SetGameCount(int count);

    // Sessions counted. IncreaseSession stores count + 1, then hands the new count to the session log
    // (the analytics milestone events), when one is installed.
    static int GetSessions();
    static void IncreaseSession();
    using SessionLog = std::function<void(int sessionCount)>;
    static void SetSessionLog(SessionLog log);

    // The leaderboard name. DisplayNameSafe never answers empty: it makes, stores and returns a random
    // name the first time it finds none.
    static std::string DisplayName();
    static void SetDisplayName(std::string_view name);
    static std::string DisplayNameSafe();

    // Writing an empty code is ignored, so a known country is never erased by an unknown one.
    static std::string CountryCode();
    static void SetCountryCode(std::string_view code);

    // Account names reported by the last successful sign-in of each provider.
    static std::string ProviderNameGoogle();
    static void SetProviderNameGoogle(std::string_view name);
    static std::string ProviderNameApple();
    static void SetProviderNameApple(std::string_view name);

    // The name-input pop-up is offered until it has been shown once.
    static void OnShowInputNamePanel();
    static bool CanShowInputNamePanel();

    // Travel only inside the cloud-save record.
    static int TournamentVersion();
    static void SetTournamentVersion(int version);
    static int TournamentScore();
    static void SetTournamentScore(int score);

    // The highest cube index reached; OnHighestIndexChange stores `index` only when it is greater.
    static int HighestNumberIndex();
    static void OnHighestIndexChange(int index);

    static bool IsLoginedLB();
    static void LoginLB();
    static void NotLoginLB();

    static bool UsedToSignInFacebook();
    static void OnSignInFacebook();
    static void OnSignOutFacebook();

    // "Player" followed by a uniform draw from 0 to 99999 in five digits (Player00042). The draw comes
    // from engine::Random, so tests can script it.
    static std::string GetRandomName();

    // The cloud-save record: the nine PlayerData members in order, then "CountryCode" and "DisplayName".
    static engine::json::Value GetCloudSave();
    // {"CurrentGameCount":...,"CurrentScore":...} taken from a fresh GetCloudSave().
    static engine::json::Value GetCloudMeta();
    // -1 when the local profile is newer, 1 when the cloud's meta is, 0 when level. More games started
    // wins; the score of the game in progress breaks a tie.
    static int CompareCloudSave(const engine::json::Value& meta);
    // Writes a downloaded record into the profile. Members that are missing or of the wrong type take
    // PlayerData's empty values (logged); booster counts are clamped to 0 or more; the best score is only
    // raised; an empty name or country leaves the local one. A record that is not a JSON object is
    // logged and changes nothing.
    static void ApplyCloudSave(const engine::json::Value& record);
};

}  // namespace game
