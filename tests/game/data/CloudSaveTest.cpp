/*
 * Checks how the local profile becomes a cloud record, how it is compared with a record's meta
 * data, and how a record is written back over it. The tests set the profile through GameData, call
 * GetCloudSave, CompareCloudSave or ApplyCloudSave, and read the result back through the getters
 * or from the captured log. FillProfile supplies the known starting state, and ReadProfile with
 * ExpectProfile compares the whole profile, so a member changed by mistake shows up as well. The
 * last test applies random records one after another and checks invariants instead of exact
 * values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Value.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "tests/game/data/DataTestEnvironment.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::json::Value;

// EXPECT does not stop the test, so after a failed parse the caller goes on with whatever value
// the parser left.
Value Json(const char* text) {
    engine::json::ParseResult parsed = engine::json::Parse(text);
    EXPECT_TRUE(parsed.ok) << text;
    return parsed.value;
}

class CloudSaveTest : public DataTest {
protected:
    // A profile with something in every member of the record.
    static void FillProfile() {
        // GetCloudSave sends this text without its spaces and takes CurrentScore, 340.5, from its
        // score member. The values set here are repeated in the expected records and in the
        // ApplyCloudSave cases, so they have to change together.
        GameData::SaveGame("{ \"gameDuration\": 12.5, \"score\": 340.5, \"blocks\": [] }");
        GameData::SetHighestScore(2048);
        GameData::SetGameCount(20);
        GameData::SetGem(500);
        GameData::SetBoosterBoom(4);
        GameData::SetBoosterRainbow(5);
        GameData::SetTournamentVersion(3);
        GameData::SetTournamentScore(70);
        GameData::SetCountryCode("FR");
        GameData::SetDisplayName("Local");
    }
};

TEST_F(CloudSaveTest, RecordHasTheMembersInOrderWithTheirJsonTypes) {
    // A fresh profile has one of each booster and tournament version -1. An empty PlayerData has
    // no boosters, so the two sets of defaults are not interchangeable.
    EXPECT_EQ(GameData::GetCloudSave().Dump(),
              "{\"CurrentScore\":0,\"HigestScore\":0,\"CurrentGameCount\":0,\"CurrentSaveGame\":\"\","
              "\"CoinQuantity\":0,\"BoomQuantity\":1,\"RainbowQuantity\":1,\"TournamentVersion\":-1,"
              "\"TournamentScore\":0,\"CountryCode\":\"\",\"DisplayName\":\"\"}");
    FillProfile();
    // The comparison is by text, which makes member order and number format part of the check: the
    // best score, read as a double, must appear as 2048 and not 2048.0.
    EXPECT_EQ(GameData::GetCloudSave().Dump(),
              "{\"CurrentScore\":340.5,\"HigestScore\":2048,\"CurrentGameCount\":20,"
              "\"CurrentSaveGame\":\"{\\\"gameDuration\\\":12.5,\\\"score\\\":340.5,\\\"blocks\\\":[]}\","
              "\"CoinQuantity\":500,\"BoomQuantity\":4,\"RainbowQuantity\":5,\"TournamentVersion\":3,"
              "\"TournamentScore\":70,\"CountryCode\":\"FR\",\"DisplayName\":\"Local\"}");
    // The meta record carries just the two members that the comparison with the local profile
    // needs.
    EXPECT_EQ(GameData::GetCloudMeta().Dump(), "{\"CurrentGameCount\":20,\"CurrentScore\":340.5}");
}

TEST_F(CloudSaveTest, PlayerDataConstructorsAndFieldNames) {
    EXPECT_EQ(engine::json::ToJsonText(PlayerData()),
              "{\"CurrentScore\":0,\"HigestScore\":0,\"CurrentGameCount\":0,\"CurrentSaveGame\":\"\","
              "\"CoinQuantity\":0,\"BoomQuantity\":0,\"RainbowQuantity\":0,\"TournamentVersion\":-1,"
              "\"TournamentScore\":0}");
    // The arguments all differ, so two members swapped in the constructor would change the text.
    // Country code and display name are not among PlayerData's JSON members.
    const PlayerData full(1.5, 2, 3, "{}", 4, 5, 6, 7, 8);
    EXPECT_EQ(engine::json::ToJsonText(full),
              "{\"CurrentScore\":1.5,\"HigestScore\":2,\"CurrentGameCount\":3,\"CurrentSaveGame\":\"{}\","
              "\"CoinQuantity\":4,\"BoomQuantity\":5,\"RainbowQuantity\":6,\"TournamentVersion\":7,"
              "\"TournamentScore\":8}");
}

TEST_F(CloudSaveTest, SavedGameThatDoesNotParseTravelsAsNone) {
    // The closing brace is left out, so the text cannot be parsed.
    GameData::SaveGame("{\"score\":12");
    LogCapture log;
    const Value record = GameData::GetCloudSave();
    // The fallbacks "x" and -1 differ from the expected values, so a fallback cannot pass for an
    // empty string or a zero score.
    EXPECT_EQ(record.Find("CurrentSaveGame")->AsString("x"), "");
    EXPECT_EQ(record.Find("CurrentScore")->AsDouble(-1), 0.0);
    EXPECT_TRUE(log.Contains("[GameData]>>GetCloudSave>>the saved game does not parse"));
    EXPECT_EQ(GameData::GetGameData(), "{\"score\":12") << "the local saved game is left alone";
}

TEST_F(CloudSaveTest, CompareCloudSave) {
    struct Case {
        int localGames;
        const char* localSave;
        const char* meta;
        int expected;
    };
    // -1 means the local profile is ahead, 1 the cloud, 0 neither. The game count decides first:
    // 12 against 10 gives -1 even when the cloud score is 5000 and there is no local game. At 5
    // against 5 the scores decide, so 500 against 340 gives -1. Empty meta data gives 1 against a
    // local count of 0 but -1 against 3. A count of 1e12 must give 1; cut to 32 bits it would be
    // -727379968 and lose.
    const Case cases[] = {
        {12, "{\"score\":9999}", "{\"CurrentGameCount\":10,\"CurrentScore\":0}", -1},  // more local games win
        {12, "", "{\"CurrentGameCount\":10,\"CurrentScore\":5000}", -1},
        {12, "{\"score\":9999}", "{\"CurrentGameCount\":15,\"CurrentScore\":0}", 1},
        {5, "", "{\"CurrentGameCount\":5,\"CurrentScore\":340}", 1},                     // a tie: score decides
        {5, "", "{\"CurrentGameCount\":5,\"CurrentScore\":0}", 0},
        {5, "{\"score\":500}", "{\"CurrentGameCount\":5,\"CurrentScore\":340}", -1},
        {5, "{\"score\":340}", "{\"CurrentGameCount\":5.0,\"CurrentScore\":340.0}", 0},
        {0, "", "{}", 1},                                                                 // missing count
        {3, "", "{}", -1},
        {0, "", "{\"CurrentGameCount\":\"0\"}", 1},                                       // not a number
        {5, "", "{\"CurrentGameCount\":5.5}", 1},
        {5, "", "{\"CurrentGameCount\":4.9}", -1},                                        // read as 4
        {5, "", "{\"CurrentGameCount\":1e12}", 1},                                        // beyond 32 bits
        {5, "", "{\"CurrentGameCount\":5,\"CurrentScore\":\"340\"}", 0},                  // score read as 0
        {0, "", "[1,2]", 1},                                                              // not an object
        {2, "", "null", -1},
        {5, "not json", "{\"CurrentGameCount\":5,\"CurrentScore\":1}", 1},               // local score 0
    };
    for (const Case& c : cases) {
        // Both local values are written anew for each case, so the store need not be emptied in
        // between.
        GameData::SetGameCount(c.localGames);
        GameData::SaveGame(c.localSave);
        EXPECT_EQ(GameData::CompareCloudSave(Json(c.meta)), c.expected)
            << "local " << c.localGames << " " << c.localSave << ", meta " << c.meta;
    }
}

TEST_F(CloudSaveTest, CompareLogsLocalAndServerValuesAsOneWarning) {
    GameData::SetGameCount(12);
    GameData::SaveGame("{\"score\":340.5}");
    LogCapture log;
    GameData::CompareCloudSave(Json("{\"CurrentGameCount\":10,\"CurrentScore\":8}"));
    GameData::CompareCloudSave(Json("{}"));
    // ASSERT ends the test here if a line is missing, before the indexing below.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    // The order is local count, local score, server count, server score. A missing server member
    // is logged as null, which keeps it apart from a real 0.
    EXPECT_EQ(log.Lines()[0].text, "local: 12\nlocal: 340.5\nserver: 10\nserver: 8");
    EXPECT_EQ(log.Lines()[1].text, "local: 12\nlocal: 340.5\nserver: null\nserver: null");
}

// Both ReadProfile and the expected values in the cases fill this by position. Swapping two int
// members here still compiles and silently changes what is compared; note also that name comes
// before country, the reverse of the record.
struct Profile {
    int gem, boom, rainbow, games, tournamentVersion, tournamentScore;
    double best;
    std::string savedGame, name, country;
};

Profile ReadProfile() {
    return {GameData::GetGem(),           GameData::GetBoosterBoom(),  GameData::GetBoosterRainbow(),
            GameData::GetStartGameCount(), GameData::TournamentVersion(), GameData::TournamentScore(),
            GameData::GetHighestScore(),   GameData::GetGameData(),     GameData::DisplayName(),
            GameData::CountryCode()};
}

// Members are compared one by one so that a failure names the member, and the context tells which
// record caused it.
void ExpectProfile(const Profile& actual, const Profile& expected, const std::string& context) {
    EXPECT_EQ(actual.gem, expected.gem) << context;
    EXPECT_EQ(actual.boom, expected.boom) << context;
    EXPECT_EQ(actual.rainbow, expected.rainbow) << context;
    EXPECT_EQ(actual.games, expected.games) << context;
    EXPECT_EQ(actual.tournamentVersion, expected.tournamentVersion) << context;
    EXPECT_EQ(actual.tournamentScore, expected.tournamentScore) << context;
    EXPECT_EQ(actual.best, expected.best) << context;
    EXPECT_EQ(actual.savedGame, expected.savedGame) << context;
    EXPECT_EQ(actual.name, expected.name) << context;
    EXPECT_EQ(actual.country, expected.country) << context;
}

TEST_F(CloudSaveTest, ApplyCloudSave) {
    struct Case {
        const char* record;
        Profile expected;
        const char* logged;  // a fragment of a line the case must log, or ""
    };
    // Local profile before each case: FillProfile (500 coins, 4/5 boosters, 20 games, best 2048, tournament
    // 3/70, a saved game, "Local", "FR").
    const Case cases[] = {
        {"{\"CurrentScore\":64,\"HigestScore\":4096,\"CurrentGameCount\":30,\"CurrentSaveGame\":\"{\\\"score\\\":64}\","
         "\"CoinQuantity\":900,\"BoomQuantity\":2,\"RainbowQuantity\":0,\"TournamentVersion\":4,\"TournamentScore\":9,"
         "\"CountryCode\":\"VN\",\"DisplayName\":\"Cloud\"}",
         {900, 2, 0, 30, 4, 9, 4096, "{\"score\":64}", "Cloud", "VN"}, ""},
        // A lower best score keeps the local one; everything else is overwritten, also downwards.
        {"{\"CurrentScore\":0,\"HigestScore\":16,\"CurrentGameCount\":2,\"CurrentSaveGame\":\"\",\"CoinQuantity\":10,"
         "\"BoomQuantity\":-3,\"RainbowQuantity\":-1,\"TournamentVersion\":-1,\"TournamentScore\":0,"
         "\"CountryCode\":\"\",\"DisplayName\":\"\"}",
         {10, 0, 0, 2, -1, 0, 2048, "", "Local", "FR"}, ""},
        // A saved game without a score, or that is not JSON, leaves the player with none.
        {"{\"CurrentSaveGame\":\"{\\\"blocks\\\":[]}\",\"CoinQuantity\":1,\"BoomQuantity\":1,\"RainbowQuantity\":1,"
         "\"CurrentGameCount\":20,\"HigestScore\":0,\"CurrentScore\":0,\"TournamentVersion\":3,\"TournamentScore\":70,"
         "\"CountryCode\":\"FR\",\"DisplayName\":\"Local\"}",
         {1, 1, 1, 20, 3, 70, 2048, "", "Local", "FR"}, ""},
        {"{\"CurrentSaveGame\":\"score\",\"CoinQuantity\":1,\"BoomQuantity\":1,\"RainbowQuantity\":1,"
         "\"CurrentGameCount\":20,\"HigestScore\":0,\"CurrentScore\":0,\"TournamentVersion\":3,\"TournamentScore\":70,"
         "\"CountryCode\":\"FR\",\"DisplayName\":\"Local\"}",
         {1, 1, 1, 20, 3, 70, 2048, "", "Local", "FR"}, ""},
        // Missing members take the empty record's values (tournament version -1), each logged.
        {"{}", {0, 0, 0, 0, -1, 0, 2048, "", "Local", "FR"}, "[GameData]>>ApplyCloudSave>>missing CoinQuantity"},
        {"{\"CoinQuantity\":250}", {250, 0, 0, 0, -1, 0, 2048, "", "Local", "FR"},
         "[GameData]>>ApplyCloudSave>>missing TournamentVersion"},
        // Wrong types are logged and read as the empty record's values; a name that is not a string is ignored.
        {"{\"CoinQuantity\":\"900\",\"BoomQuantity\":true,\"RainbowQuantity\":2.7,\"TournamentVersion\":3e10,"
         "\"CurrentGameCount\":[7],\"HigestScore\":\"9000\",\"CurrentSaveGame\":{\"score\":1},\"DisplayName\":5,"
         "\"CountryCode\":null}",
         {0, 0, 2, 0, -1, 0, 2048, "", "Local", "FR"},
         "[GameData]>>ApplyCloudSave>>wrong type for CoinQuantity: \"900\""},
    };
    for (const Case& c : cases) {
        // Emptying the store first keeps what an earlier case applied, such as its best score of
        // 4096, from remaining beneath the filled profile.
        Store().DeleteAll();
        FillProfile();
        // The capture starts after FillProfile, so lines logged while filling do not count against
        // the case.
        LogCapture log;
        GameData::ApplyCloudSave(Json(c.record));
        ExpectProfile(ReadProfile(), c.expected, c.record);
        // With an empty fragment the case must log nothing at all; otherwise one matching line is
        // enough and others may accompany it.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.record;
        } else {
            // Lines()[0] is evaluated only when the expectation fails, and then there is at least
            // one line.
            EXPECT_TRUE(log.Lines().empty()) << c.record << ": " << log.Lines()[0].text;
        }
    }
}

TEST_F(CloudSaveTest, RecordThatIsNotAnObjectChangesNothing) {
    FillProfile();
    const Profile before = ReadProfile();
    // The third record is a JSON string whose content looks like an object; it must be refused and
    // not unwrapped.
    for (const char* record : {"null", "[]", "\"{}\"", "42"}) {
        LogCapture log;
        GameData::ApplyCloudSave(Json(record));
        ExpectProfile(ReadProfile(), before, record);
        EXPECT_TRUE(log.Contains("[GameData]>>ApplyCloudSave>>the record is not a JSON object")) << record;
    }
}

TEST_F(CloudSaveTest, RecordMadeOnOneDeviceAppliesToAFreshOneUnchanged) {
    FillProfile();
    const Value record = GameData::GetCloudSave();
    // The best score starts again from 0, so the record's 2048 is taken over. On a profile with a
    // higher best the local one would stay and the records would differ.
    Store().DeleteAll();
    GameData::ApplyCloudSave(record);
    EXPECT_EQ(GameData::GetCloudSave(), record);
}

// Random records: members from the record's own names and a few others, with values of every JSON type
// and extreme numbers. Whatever arrives, the profile keeps its invariants and nothing crashes.
Value RandomValue(std::mt19937& random, int depth) {
    // The numbers include one just below the 32-bit range and 2^53 + 1, which a double cannot hold
    // exactly. Among the strings are a cut-off saved game, one whose score is not a number, and
    // bytes that are not valid UTF-8.
    static const Value kSamples[] = {
        Value(), Value(true), Value(0), Value(-3), Value(INT_MAX), Value(std::int64_t{INT_MIN} - 1),
        Value(std::int64_t{9'007'199'254'740'993}), Value(2.5), Value(-1e300), Value(1e-320), Value(-0.0),
        Value(""), Value("{\"score\":5}"), Value("{\"score\":"), Value("[1]"), Value("VN"), Value("\xC3\x28"),
        Value("{\"score\":\"high\"}"), Value("null")};
    // 0 to 18 pick one of the 19 samples, 19 builds an array, 20 an object, and 21 an object
    // turned into text. A new sample means raising all of these numbers.
    const int pick = static_cast<int>(random() % 22);
    if (pick < 19) return kSamples[pick];
    // This ends the recursion: containers are built at depths 0 to 2, and at depth 3 they are
    // replaced by null.
    if (depth > 2) return Value();
    Value nested = pick == 19 ? Value::MakeArray() : Value::MakeObject();
    const int count = static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i) {
        if (nested.IsArray()) {
            nested.Push(RandomValue(random, depth + 1));
        } else {
            nested.Set(std::to_string(i), RandomValue(random, depth + 1));
        }
    }
    // The text form can land in CurrentSaveGame as valid JSON. Its keys are just "0" and "1", so
    // it is a saved game without a score.
    return pick == 21 ? Value(nested.Dump()) : nested;
}

TEST_F(CloudSaveTest, RandomRecordsNeverBreakTheProfile) {
    // The first eleven are the record's own names. HighestScore, spelt unlike the record's
    // HigestScore, score and the empty name are extras. The index below is drawn from 14, the
    // length of this list.
    static const char* const kNames[] = {"CurrentScore",    "HigestScore",      "CurrentGameCount", "CurrentSaveGame",
                                         "CoinQuantity",    "BoomQuantity",     "RainbowQuantity",  "TournamentVersion",
                                         "TournamentScore", "CountryCode",      "DisplayName",      "HighestScore",
                                         "score",           ""};
    // The seed is fixed, so a failure comes back when the same build runs again.
    std::mt19937 random(20240315);
    for (int round = 0; round < 400; ++round) {
        // About one record in ten is a random value that may not be an object; the rest start as
        // empty objects and get up to 13 members.
        Value record = random() % 10 == 0 ? RandomValue(random, 0) : Value::MakeObject();
        if (record.IsObject()) {
            const int members = static_cast<int>(random() % 14);
            for (int i = 0; i < members; ++i) record.Set(kNames[random() % 14], RandomValue(random, 0));
        }
        // The store is not emptied between rounds, so the best score is compared with what the
        // earlier records left, not with a fixed value.
        const double bestBefore = GameData::GetHighestScore();
        GameData::ApplyCloudSave(record);
        GameData::CompareCloudSave(record);
        // ASSERT stops at the first broken round, and the dumped record shows what caused it.
        ASSERT_GE(GameData::GetHighestScore(), bestBefore) << record.Dump();
        ASSERT_GE(GameData::GetBoosterBoom(), 0) << record.Dump();
        ASSERT_GE(GameData::GetBoosterRainbow(), 0) << record.Dump();
        const std::string saved = GameData::GetGameData();
        // Contains asks only whether the member is present, so a stored {"score":"high"} would
        // satisfy this check.
        ASSERT_TRUE(saved.empty() || engine::json::Parse(saved).value.Contains("score")) << record.Dump();
        // What was applied uploads again as a well-formed record.
        ASSERT_TRUE(engine::json::Parse(GameData::GetCloudSave().Dump()).ok) << record.Dump();
    }
}

}  // namespace
}  // namespace game::test
