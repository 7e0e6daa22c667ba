/*
 * Turns argv into typed variables through a table of declared flags. The Add methods record a
 * target pointer and its limits, Parse looks each argument up in that table, and Store converts
 * and range-checks the value before writing it. The type held in the target variant decides how a
 * value is read. The first fault ends the parse with a message that Refuse later prints, and flags
 * read before it have already written their variables.
 */
#include "app/common/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace app {
namespace {

// from_chars stops at the first character it cannot use and still reports success, so "12abc"
// would read as 12. Requiring the stop to be the end of the text refuses it; empty text fails
// inside from_chars.
template <typename T>
bool ReadWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, out);
    return fault == std::errc() && stop == end;
}

// Shortens limits for messages: 60 prints as "60", where std::to_string would give "60.000000".
std::string Trimmed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string usage)
    : mProgram(std::move(program)), mUsage(std::move(usage)) {}

// The reference points into mFlags and may dangle after the next Add, as the vector can move its
// elements. Callers fill in their limits at once and let it go.
CommandLine::Flag& CommandLine::Add(std::string_view flag, Target target, std::string what) {
    Flag& added = mFlags.emplace_back();
    added.name = flag;
    added.target = target;
    added.what = std::move(what);
    return added;
}

void CommandLine::AddSwitch(std::string_view flag, bool& target) { Add(flag, &target, ""); }

void CommandLine::AddText(std::string_view flag, std::string_view what, std::string& target) {
    Add(flag, &target, std::string(what));
}

void CommandLine::AddWhole(std::string_view flag, int min, int max, int& target) {
    Flag& added = Add(flag, &target, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    added.intMin = min;
    added.intMax = max;
}

void CommandLine::AddWhole(std::string_view flag, unsigned long long min, unsigned long long max,
                           unsigned long long& target) {
    Flag& added = Add(flag, &target, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    added.unsignedMin = min;
    added.unsignedMax = max;
}

void CommandLine::AddNumber(std::string_view flag, double above, double max, double& target) {
    Flag& added = Add(flag, &target, "a number above " + Trimmed(above) + " and up to " + Trimmed(max));
    added.above = above;
    added.numberMax = max;
}

int CommandLine::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < mFlags.size(); ++i) {
        if (mFlags[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool CommandLine::Given(std::string_view flag) const {
    const int index = IndexOf(flag);
    return index >= 0 && mFlags[index].given;
}

// Each branch writes its target after its checks pass, so a refused value leaves the variable as
// it was. Switches have no branch here because Parse sets them itself.
std::string CommandLine::Store(const Flag& flag, std::string_view value) {
    const std::string refusal = flag.name + " takes " + flag.what + ", not \"" + std::string(value) + "\"";
    if (std::string* const* words = std::get_if<std::string*>(&flag.target)) {
        **words = value;
    } else if (int* const* whole = std::get_if<int*>(&flag.target)) {
        // Read wider than int, so the range check comes before the narrowing cast.
        long long read = 0;
        if (!ReadWhole(value, read) || read < flag.intMin || read > flag.intMax) return refusal;
        **whole = static_cast<int>(read);
    } else if (unsigned long long* const* big = std::get_if<unsigned long long*>(&flag.target)) {
        unsigned long long read = 0;
        if (!ReadWhole(value, read) || read < flag.unsignedMin || read > flag.unsignedMax) return refusal;
        **big = read;
    } else if (double* const* number = std::get_if<double*>(&flag.target)) {
        // strtod alone would also take leading spaces, hexadecimal, "inf" and "nan".
        const std::string text(value);
        if (text.find_first_not_of("0123456789.eE+-") != std::string::npos) return refusal;
        char* end = nullptr;
        const double read = std::strtod(text.c_str(), &end);
        // The character filter still lets through "1-2", where strtod stops early, and "1e999",
        // which overflows to infinity. The end and finiteness tests refuse these.
        if (end != text.c_str() + text.size() || !std::isfinite(read) || !(read > flag.above) ||
            read > flag.numberMax) {
            return refusal;
        }
        **number = read;
    }
    return "";
}

bool CommandLine::Parse(int argc, const char* const* argv) {
    // Help wins wherever it stands, even after a fault, as the player who types it is asking what to write.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            mHelpAsked = true;
            return false;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An argument without "--" or "=" leaves npos here, and substr then yields it whole. The
        // split is at the first "=", so "--name=a=b" gives the value "a=b".
        const std::size_t equals = arg.substr(0, 2) == "--" ? arg.find('=') : std::string_view::npos;
        const int index = IndexOf(arg.substr(0, equals));
        if (index < 0) {
            mError = arg.substr(0, 1) == "-" ? "unknown option " + std::string(arg)
                                             : "unexpected argument \"" + std::string(arg) + "\"";
            return false;
        }
        Flag& flag = mFlags[index];
        // Set before the value is checked, so Given can answer true for a flag whose value was
        // refused.
        flag.given = true;
        if (bool* const* on = std::get_if<bool*>(&flag.target)) {
            if (equals != std::string_view::npos) {
                mError = flag.name + " takes no value";
                return false;
            }
            **on = true;
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // Moving i on keeps the value from being read as a flag in the next round. A flag that
            // ends the line leaves value empty and is reported below.
            value = argv[++i];
        }
        const bool isText = std::holds_alternative<std::string*>(flag.target);
        // A leading "-" is refused here for text alone; a number such as "-1" goes on to Store,
        // where its range decides.
        if (value.empty() || (isText && value[0] == '-')) {
            mError = flag.name + " needs " + flag.what;
            return false;
        }
        mError = Store(flag, value);
        if (!mError.empty()) return false;
    }
    return true;
}

// The message is a view that need not end in a zero byte, so its length is passed as the
// precision.
int CommandLine::UsageError(std::string_view message) const {
    std::fprintf(stderr, "%s: %.*s\n%s", mProgram.c_str(), static_cast<int>(message.size()), message.data(),
                 mUsage.c_str());
    return 2;
}

int CommandLine::Refuse() const {
    if (mHelpAsked) {
        std::fputs(mUsage.c_str(), stdout);
        return 0;
    }
    return UsageError(mError);
}

}  // namespace app
