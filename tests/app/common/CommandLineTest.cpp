// The apps' command line read in-process: the values each kind of flag takes, and the one line that says what
// is wrong with a value it does not take.
#include "app/common/CommandLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Runs app::CommandLine over short argument lists and compares what comes back. ParseArgs
// registers five flags on a fresh parser, feeds it the arguments and gathers the values, verdict,
// help request and error in a Parsed, so no state passes from one case to the next. Values holds
// the defaults the flags start from and doubles as the expected result. The tests walk tables of
// accepted input, refused input with its exact message, and requests for help.
struct Values {
    bool headless = false;
    int frames = 60;
    unsigned long long seed = 7;
    double seconds = 0;
    std::string dataDir;

    // Compares every field, so a case also fails when a flag it did not pass lost its default.
    bool operator==(const Values&) const = default;
};

// The flags of a small app: one of each kind, with ranges small enough to step over.
struct Parsed {
    Values values;
    // False both for a fault and for a help request; `help` tells the two apart, and `error` stays
    // empty for help.
    bool ok = false;
    bool help = false;
    std::string error;
    bool seedGiven = false;
};

Parsed ParseArgs(const std::vector<std::string>& args) {
    Parsed parsed;
    // An alias into the returned struct: the flags are bound to these fields before Parse runs,
    // and Parse fills them in place.
    Values& v = parsed.values;
    app::CommandLine line("probe", "Usage: probe\n");
    line.AddSwitch("--headless", v.headless);
    line.AddWhole("--frames", 1, 100, v.frames);
    // The upper bound is the type's own maximum, so a value one above it cannot be held and then
    // compared; it has to be caught as an overflow while the digits are read.
    line.AddWhole("--seed", 0ULL, std::numeric_limits<unsigned long long>::max(), v.seed);
    // The lower bound is exclusive, as the cases below show: "0" is refused, although 0 is also
    // the default that stands when the flag is absent.
    line.AddNumber("--seconds", 0.0, 600.0, v.seconds);
    line.AddText("--data-dir", "a folder", v.dataDir);
    std::vector<const char*> argv{"probe"};
    // Taken by reference because the pointers must point into `args`, which outlives the parse; a
    // copy would leave them dangling.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    parsed.ok = line.Parse(static_cast<int>(argv.size()), argv.data());
    parsed.help = line.HelpAsked();
    parsed.error = line.Error();
    parsed.seedGiven = line.Given("--seed");
    return parsed;
}

// Brackets keep empty and padded arguments visible in a failure message: {"--data-dir", ""}
// becomes "[--data-dir][]".
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += "[" + arg + "]";
    return text;
}

TEST(CommandLineTest, ReadsEveryKindOfValue) {
    struct Case {
        std::vector<std::string> args;
        Values expected;
    };
    // Expected values are in field order: headless, frames, seed, seconds, dataDir. A repeated
    // flag keeps its last value (2, then 3, gives 3), and "--data-dir=a=b" is split at the first
    // equals sign.
    const Case cases[] = {
        {{}, {}},
        {{"--headless", "--frames", "100"}, {true, 100, 7, 0, ""}},
        {{"--frames=1"}, {false, 1, 7, 0, ""}},
        {{"--frames", "2", "--frames", "3"}, {false, 3, 7, 0, ""}},
        {{"--seed", "0"}, {false, 60, 0, 0, ""}},
        {{"--seed", "18446744073709551615"}, {false, 60, 18446744073709551615ULL, 0, ""}},
        {{"--seconds", "2.5"}, {false, 60, 7, 2.5, ""}},
        {{"--seconds", "6e2"}, {false, 60, 7, 600, ""}},
        {{"--data-dir", "saves/one"}, {false, 60, 7, 0, "saves/one"}},
        {{"--data-dir=a=b"}, {false, 60, 7, 0, "a=b"}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseArgs(c.args);
        EXPECT_TRUE(parsed.ok) << Joined(c.args) << ": " << parsed.error;
        EXPECT_EQ(parsed.values, c.expected) << Joined(c.args);
    }
    // 7 is also the default seed, so the value alone could not show that the flag was passed.
    EXPECT_TRUE(ParseArgs({"--seed", "7"}).seedGiven);
    EXPECT_FALSE(ParseArgs({"--frames", "7"}).seedGiven);
}

TEST(CommandLineTest, RefusesWhatAFlagDoesNotTakeAndSaysWhatItTakes) {
    const std::string frames = "--frames takes a whole number from 1 to 100, not ";
    const std::string seed = "--seed takes a whole number from 0 to 18446744073709551615, not ";
    const std::string seconds = "--seconds takes a number above 0 and up to 600, not ";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An empty value counts as a missing one. A flag name where a value belongs is quoted as a bad
    // number after --frames, but after --data-dir it means the folder is missing, since as text it
    // would otherwise pass.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a whole number from 1 to 100"},
        {{"--frames", "abc"}, frames + "\"abc\""},
        {{"--frames", "-1"}, frames + "\"-1\""},
        {{"--frames", "0"}, frames + "\"0\""},
        {{"--frames", "101"}, frames + "\"101\""},
        {{"--frames", "99999999999999999999"}, frames + "\"99999999999999999999\""},
        {{"--frames", "5x"}, frames + "\"5x\""},
        {{"--frames", " 5"}, frames + "\" 5\""},
        {{"--frames", "+5"}, frames + "\"+5\""},
        {{"--frames", "0x10"}, frames + "\"0x10\""},
        {{"--frames", "2.0"}, frames + "\"2.0\""},
        {{"--frames="}, "--frames needs a whole number from 1 to 100"},
        {{"--frames", "--headless"}, frames + "\"--headless\""},
        {{"--seed", "abc"}, seed + "\"abc\""},
        {{"--seed", "-1"}, seed + "\"-1\""},
        {{"--seed", "18446744073709551616"}, seed + "\"18446744073709551616\""},
        {{"--seconds", "0"}, seconds + "\"0\""},
        {{"--seconds", "-2"}, seconds + "\"-2\""},
        {{"--seconds", "600.5"}, seconds + "\"600.5\""},
        {{"--seconds", "nan"}, seconds + "\"nan\""},
        {{"--seconds", "inf"}, seconds + "\"inf\""},
        {{"--seconds", "1e400"}, seconds + "\"1e400\""},
        {{"--seconds", "0x1p3"}, seconds + "\"0x1p3\""},
        {{"--seconds", " 1"}, seconds + "\" 1\""},
        {{"--seconds", "1s"}, seconds + "\"1s\""},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir", "--headless"}, "--data-dir needs a folder"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fram", "5"}, "unknown option --fram"},
        {{"-f"}, "unknown option -f"},
        {{"play"}, "unexpected argument \"play\""},
        // The first fault is the one reported.
        {{"--frames", "x", "--seed", "y"}, frames + "\"x\""},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseArgs(c.args);
        EXPECT_FALSE(parsed.ok) << Joined(c.args);
        EXPECT_FALSE(parsed.help) << Joined(c.args);
        EXPECT_EQ(parsed.error, c.error) << Joined(c.args);
    }
}

TEST(CommandLineTest, HelpWinsWherever) {
    // The first list spells out its type so that the plain braced lists beside it can be deduced.
    // The last two cases put help after a bad value and in the place of a value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--frames", "abc", "--help"}, {"--frames", "-h"}}) {
        const Parsed parsed = ParseArgs(args);
        EXPECT_FALSE(parsed.ok) << Joined(args);
        EXPECT_TRUE(parsed.help) << Joined(args);
        EXPECT_EQ(parsed.error, "") << Joined(args);
    }
}

}  // namespace
