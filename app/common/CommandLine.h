#pragma once
// The command line of one app. Each flag is declared with the variable it sets and what it takes; Parse then
// reads argv into those variables and stops at the first fault, so a mistyped run never starts with a value
// the player did not mean (a frame count of "abc" or "-1", a seed with trailing junk).
//
// Flags are written "--name value" or "--name=value"; "--help" and "-h" ask for the usage. A repeated flag
// keeps its last value. Whole numbers are decimal digits, with a "-" only where the range has negatives (no
// "+", spaces or "0x"); numbers are decimal or exponent notation and must be finite. No value may be empty,
// and a text value may not start with "-", so "--data-dir --headless" is read as a missing folder, not a
// folder named "--headless".
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

class CommandLine {
public:
    // `program` opens every message; `usage` is printed for --help and after every fault.
    CommandLine(std::string program, std::string usage);

    // Each target is written by Parse, so it must outlive that call.
    void AddSwitch(std::string_view flag, bool& target);
    // `what` names the value in messages: "a folder", "a URL", "a PNG file".
    void AddText(std::string_view flag, std::string_view what, std::string& target);
    void AddWhole(std::string_view flag, int min, int max, int& target);
    void AddWhole(std::string_view flag, unsigned long long min, unsigned long long max, unsigned long long& target);
    // A value above `above` (not equal to it) and at most `max`.
    void AddNumber(std::string_view flag, double above, double max, double& target);

    // Reads argv[1..argc). False when the app should not run: help was asked for, or Error() says what is wrong.
    bool Parse(int argc, const char* const* argv);
    bool HelpAsked() const { return mHelpAsked; }
    const std::string& Error() const { return mError; }
    // Whether the flag was on the command line (so a default can be told from the same value given).
    bool Given(std::string_view flag) const;

    // Prints "<program>: <message>" and the usage to stderr; answers 2, the exit code of a bad command line.
    int UsageError(std::string_view message) const;
    // For a run Parse refused: the usage on stdout for --help (answers 0), else UsageError(Error()).
    int Refuse() const;

private:
    // The variable a flag sets; its type says which kind of value the flag takes.
    using Target = std::variant<bool*, std::string*, int*, unsigned long long*, double*>;
    struct Flag {
        std::string name;
        Target target;
        std::string what;  // the value it takes, as messages say it
        long long intMin = 0;
        long long intMax = 0;
        unsigned long long unsignedMin = 0;
        unsigned long long unsignedMax = 0;
        double above = 0;
        double numberMax = 0;
        bool given = false;
    };

    Flag& Add(std::string_view flag, Target target, std::string what);
    int IndexOf(std::string_view name) const;  // -1: no such flag
    // Stores `value` in the flag's target, or answers why it is not a value the flag takes.
    static std::string Store(const Flag& flag, std::string_view value);

    std::string mProgram;
    std::string mUsage;
    std::vector<Flag> mFlags;
    bool mHelpAsked = false;
    std::string mError;
};

}  // namespace app
