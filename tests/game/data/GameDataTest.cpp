/*
 * Checks that GameData keeps its settings under exact keys in the preference store, reads a
 * default where nothing usable is stored, and guards some values with rules of their own. Three
 * tables pair a key with its getter and setter, and several tests run one expectation over the
 * rows, so a new row is covered without a new test. Results are looked at from both ends, through
 * GameData and straight in Store(). GameData is called statically, so the store is the state these
 * calls share, and the checks of defaults need it to start empty.
 */
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/game/data/DataTestEnvironment.h"

namespace game::test {
namespace {

using engine::LogCapture;

class GameDataTest : public DataTest {};

// One row per int setting. std::function lets plain functions and lambdas share a column; the
// session row needs a lambda because it writes the store directly.
struct IntKey {
    const char* key;
    int defaultValue;
    std::function<int()> get;
    std::function<void(int)> set;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The highestIndex setter ignores lower values, so a test that sets the rows more
// than once must go upwards.
const std::vector<IntKey>& IntKeys() {
    static const std::vector<IntKey> keys = {
        {"diamond", 0, GameData::GetGem, GameData::SetGem},
        {"boosterBoom", 1, GameData::GetBoosterBoom, GameData::SetBoosterBoom},
        {"boosterRainbow", 1, GameData::GetBoosterRainbow, GameData::SetBoosterRainbow},
        {"gamesCount", 0, GameData::GetStartGameCount, GameData::SetGameCount},
        {"Tournament.Version", -1, GameData::TournamentVersion, GameData::SetTournamentVersion},
        {"Tournament.Score", 0, GameData::TournamentScore, GameData::SetTournamentScore},
        {"session", 0, GameData::GetSessions, [](int n) { engine::PreferenceStore::Current().SetInt("session", n); }},
        {"highestIndex", 0, GameData::HighestNumberIndex, GameData::OnHighestIndexChange},
    };
    return keys;
}

struct FlagKey {
    const char* key;
    bool defaultValue;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// The ShowedInputNamePanel row turns its getter round: the flag is on when CanShowInputNamePanel()
// says no. That lets the loops treat it like the other flags.
const std::vector<FlagKey>& FlagKeys() {
    static const std::vector<FlagKey> keys = {
        {"music", true, GameData::GetIsMusic, GameData::SetIsMusic},
        {"sound", true, GameData::GetIsSound, GameData::SetIsSound},
        {"vibrate", true, GameData::GetIsVibrate, GameData::SetIsViBrate},
        {"ShowedInputNamePanel", false, [] { return !GameData::CanShowInputNamePanel(); },
         [](bool on) {
             // There is no operation to offer the pop-up again; the store is written directly.
             if (on) {
                 GameData::OnShowInputNamePanel();
             } else {
                 engine::PreferenceStore::Current().SetInt("ShowedInputNamePanel", 0);
             }
         }},
        {"isLoginLB", false, GameData::IsLoginedLB, [](bool on) { on ? GameData::LoginLB() : GameData::NotLoginLB(); }},
        {"usedToSignInFacebook", false, GameData::UsedToSignInFacebook,
         [](bool on) { on ? GameData::OnSignInFacebook() : GameData::OnSignOutFacebook(); }},
    };
    return keys;
}

// There is no default column, because these settings read as empty text when their key is absent.
struct StringKey {
    const char* key;
    std::function<std::string()> get;
    std::function<void(std::string_view)> set;
};

const std::vector<StringKey>& StringKeys() {
    static const std::vector<StringKey> keys = {
        {"gameData", GameData::GetGameData, GameData::SaveGame},
        {"DisplayName", GameData::DisplayName, GameData::SetDisplayName},
        {"CountryCode", GameData::CountryCode, GameData::SetCountryCode},
        {"Provider_Google", GameData::ProviderNameGoogle, GameData::SetProviderNameGoogle},
        {"Provider_Apple", GameData::ProviderNameApple, GameData::SetProviderNameApple},
    };
    return keys;
}

TEST_F(GameDataTest, FreshStoreReadsEveryDefaultWithoutLogging) {
    // Capturing starts before the first read, so the last check shows that an absent key is an
    // ordinary case and logs nothing.
    LogCapture log;
    for (const IntKey& k : IntKeys()) EXPECT_EQ(k.get(), k.defaultValue) << k.key;
    for (const FlagKey& k : FlagKeys()) EXPECT_EQ(k.get(), k.defaultValue) << k.key;
    for (const StringKey& k : StringKeys()) EXPECT_EQ(k.get(), "") << k.key;
    // The best score is stored as text but read as a double, so it fits none of the tables and is
    // checked by hand.
    EXPECT_EQ(GameData::GetHighestScore(), 0.0);
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_TRUE(GameData::CanShowInputNamePanel());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameDataTest, EveryKeyRoundTripsUnderItsExactName) {
    for (const IntKey& k : IntKeys()) {
        // The order matters: highestIndex only rises, so 7 has to come before INT_MAX.
        for (int value : {7, INT_MAX}) {
            k.set(value);
            EXPECT_EQ(k.get(), value) << k.key;
            // INT_MIN is the fallback for a missing key, so a setter that wrote under another name
            // could not pass by accident.
            EXPECT_EQ(Store().GetInt(k.key, INT_MIN), value) << k.key;
        }
    }
    for (const FlagKey& k : FlagKeys()) {
        // Ending on true shows that a flag switched off can be switched on again.
        for (bool on : {true, false, true}) {
            k.set(on);
            EXPECT_EQ(k.get(), on) << k.key;
            // The fallback of -1 tells a missing key from a stored 0.
            EXPECT_EQ(Store().GetInt(k.key, -1), on ? 1 : 0) << k.key;
        }
    }
    // Quotes, backslashes and a two-byte UTF-8 letter must come back byte for byte, which escaping
    // or re-encoding on the way would spoil.
    const std::string text = "{\"score\":1024,\"name\":\"\xC3\x89lodie \\\"x\\\"\"}";
    for (const StringKey& k : StringKeys()) {
        k.set(text);
        EXPECT_EQ(k.get(), text) << k.key;
        EXPECT_EQ(Store().GetString(k.key), text) << k.key;
    }
}

TEST_F(GameDataTest, FlagsReadOnOnlyForExactlyOne) {
    for (const FlagKey& k : FlagKeys()) {
        Store().SetInt(k.key, 2);
        // The table's getter for the name panel is negated and would give true here, so this row
        // asks CanShowInputNamePanel itself: it must refuse the pop-up for 2 just as it does for
        // 1.
        EXPECT_FALSE(k.key == std::string("ShowedInputNamePanel") ? GameData::CanShowInputNamePanel() : k.get())
            << k.key;
    }
}

TEST_F(GameDataTest, ValueOfTheWrongTypeReadsTheDefaultWithALogLineAndHarmsNothingElse) {
    GameData::SetGem(640);
    GameData::SetDisplayName("Kept");
    for (const IntKey& k : IntKeys()) {
        // The gem count is one of the two values that must come through untouched, so its own key
        // is not spoiled.
        if (k.key == std::string("diamond")) continue;
        LogCapture log;
        // This text could be converted to a number, but a value of the wrong type must give the
        // default and not 12.
        Store().SetString(k.key, "12");
        EXPECT_EQ(k.get(), k.defaultValue) << k.key;
        EXPECT_TRUE(log.Contains(std::string("[GameData]>>") + k.key + ">>not an int")) << k.key;
    }
    for (const StringKey& k : StringKeys()) {
        if (k.key == std::string("DisplayName")) continue;
        LogCapture log;
        Store().SetInt(k.key, 5);
        EXPECT_EQ(k.get(), "") << k.key;
        EXPECT_TRUE(log.Contains(std::string("[GameData]>>") + k.key + ">>not a string")) << k.key;
    }
    EXPECT_EQ(GameData::GetGem(), 640);
    EXPECT_EQ(GameData::DisplayName(), "Kept");
}

TEST_F(GameDataTest, BestScoreIsStoredAsShortestDecimalTextAndNeverGoesDown) {
    struct Case {
        double score;
        const char* text;
    };
    // The scores rise from case to case, because a lower one would not be stored.
    for (const Case& c : {Case{1024, "1024"}, Case{1536.5, "1536.5"}, Case{3e21, "3e+21"}}) {
        GameData::SetHighestScore(c.score);
        EXPECT_EQ(Store().GetString("highestScore"), c.text);
        EXPECT_EQ(GameData::GetHighestScore(), c.score);
    }
    // An equal score, a lower one and a negative one must all leave the text alone.
    for (double lower : {3e21, 1024.0, -1.0}) {
        GameData::SetHighestScore(lower);
        EXPECT_EQ(Store().GetString("highestScore"), "3e+21");
    }
    LogCapture log;
    // Infinity is greater than the stored score, so a plain comparison would let it in; it has to
    // be refused and logged instead.
    GameData::SetHighestScore(std::numeric_limits<double>::infinity());
    EXPECT_EQ(Store().GetString("highestScore"), "3e+21");
    EXPECT_TRUE(log.Contains("[GameData]>>SetHighestScore"));
}

TEST_F(GameDataTest, BestScoreTextReadsInEitherExponentStyleAndBadTextReadsZero) {
    struct Case {
        const char* text;
        double score;
        bool logged;
    };
    // A number must fill the whole text: taking the leading digits of "1024,5" would give 1024
    // where 0 and a log line are expected.
    for (const Case& c : {Case{"2048", 2048, false}, Case{"1.2345678901234E+15", 1.2345678901234e15, false},
                          Case{"abc", 0, true}, Case{"", 0, true}, Case{"1024,5", 0, true}}) {
        LogCapture log;
        Store().SetString("highestScore", c.text);
        EXPECT_EQ(GameData::GetHighestScore(), c.score) << c.text;
        EXPECT_EQ(log.Contains("[GameData]>>GetHighestScore>>not a number"), c.logged) << c.text;
    }
    // The last case left unreadable text in the store. It counts as 0, so 16 is higher and
    // replaces it.
    GameData::SetHighestScore(16);
    EXPECT_EQ(GameData::GetHighestScore(), 16);
}

TEST_F(GameDataTest, IncreasesAddToTheStoredValueWithoutBoundsButSaturate) {
    GameData::SetGem(100);
    // 100 - 250 gives -150, so there is no floor at zero.
    GameData::IncreaseGem(-250);
    EXPECT_EQ(GameData::GetGem(), -150);
    // Both boosters start from their default of 1, hence 1 - 1 = 0 and 1 + 5 = 6 although neither
    // key was stored before.
    GameData::IncreaseBoosterBoom(-1);
    GameData::IncreaseBoosterRainbow(5);
    EXPECT_EQ(GameData::GetBoosterBoom(), 0);
    EXPECT_EQ(GameData::GetBoosterRainbow(), 6);
    GameData::SetGem(INT_MAX - 1);
    // INT_MAX - 1 + 10 does not fit an int, so the sum must stop at INT_MAX and not wrap round to
    // a negative count.
    GameData::IncreaseGem(10);
    EXPECT_EQ(GameData::GetGem(), INT_MAX);
    GameData::OnStartNewGame();
    GameData::OnStartNewGame();
    EXPECT_EQ(GameData::GetStartGameCount(), 2);
}

TEST_F(GameDataTest, HighestIndexOnlyRises) {
    GameData::OnHighestIndexChange(9);
    GameData::OnHighestIndexChange(4);
    EXPECT_EQ(GameData::HighestNumberIndex(), 9);
}

TEST_F(GameDataTest, SavedGameIsPresentOnlyWhenNotEmptyAndClearRemovesTheKey) {
    GameData::SaveGame("{\"score\":8}");
    EXPECT_TRUE(GameData::HasSaveGame());
    // Saving empty text keeps the key, so HasSaveGame has to judge by the text and not by the
    // presence of the key.
    GameData::SaveGame("");
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_TRUE(Store().HasKey("gameData"));
    GameData::ClearSaveGame();
    EXPECT_FALSE(Store().HasKey("gameData"));
}

TEST_F(GameDataTest, EmptyCountryCodeKeepsTheKnownOne) {
    GameData::SetCountryCode("VN");
    GameData::SetCountryCode("");
    EXPECT_EQ(GameData::CountryCode(), "VN");
}

TEST_F(GameDataTest, IncreaseSessionStoresThenHandsTheNewCountToTheSessionLog) {
    std::vector<int> logged;
    GameData::SetSessionLog([&](int count) {
        // Reading the count inside the callback shows that it is stored before the log hears of
        // it.
        EXPECT_EQ(GameData::GetSessions(), count);
        logged.push_back(count);
    });
    GameData::IncreaseSession();
    GameData::IncreaseSession();
    EXPECT_EQ(logged, (std::vector<int>{1, 2}));
}

TEST_F(GameDataTest, RandomNameIsPlayerAndFiveDigitsOfAUniformDraw) {
    struct Case {
        int draw;
        const char* name;
    };
    // Short draws are padded with zeros, 42 becoming 00042, and 99999 is the largest number that
    // fits five digits.
    for (const Case& c : {Case{0, "Player00000"}, Case{7, "Player00007"}, Case{42, "Player00042"},
                          Case{12345, "Player12345"}, Case{99999, "Player99999"}}) {
        engine::Random::SetIntSource([&](int lo, int hi) {
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 100000);
            return c.draw;
        });
        EXPECT_EQ(GameData::GetRandomName(), c.name);
    }
}

TEST_F(GameDataTest, DisplayNameSafeMakesOneNameAndKeepsIt) {
    int draws = 0;
    engine::Random::SetIntSource([&](int, int) {
        ++draws;
        return 42;
    });
    EXPECT_EQ(GameData::DisplayNameSafe(), "Player00042");
    EXPECT_EQ(GameData::DisplayNameSafe(), "Player00042");
    EXPECT_EQ(GameData::DisplayName(), "Player00042");
    // The second call must find the stored name; another draw would give the player a new name on
    // each call.
    EXPECT_EQ(draws, 1);
    GameData::SetDisplayName("Ana");
    EXPECT_EQ(GameData::DisplayNameSafe(), "Ana");
}

TEST_F(GameDataTest, ErasedStoreReadsTheDefaultsAgain) {
    // 9 and the inverted flags differ from the defaults in the tables, so a getter that held on to
    // an old value would be caught after DeleteAll.
    for (const IntKey& k : IntKeys()) k.set(9);
    for (const FlagKey& k : FlagKeys()) k.set(!k.defaultValue);
    GameData::SetHighestScore(512);
    Store().DeleteAll();
    for (const IntKey& k : IntKeys()) EXPECT_EQ(k.get(), k.defaultValue) << k.key;
    for (const FlagKey& k : FlagKeys()) EXPECT_EQ(k.get(), k.defaultValue) << k.key;
    EXPECT_EQ(GameData::GetHighestScore(), 0.0);
}

}  // namespace
}  // namespace game::test
