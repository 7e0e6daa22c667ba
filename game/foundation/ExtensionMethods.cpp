/*
 * Formats numbers for labels, merges piece arrays, folds angles, measures camera scale and passes
 * copied text to the clipboard. The helpers are static and mostly independent; Add relies on
 * CanAdd, and PixelsPerUnit inverts UnitsPerPixel. The state that changes is the clipboard hook
 * and the in-memory text, and the installed hook decides which of them CopyToClipboard uses.
 */
#include "game/foundation/ExtensionMethods.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"

namespace game {

using engine::Vector3;

// The position is the power of 1000, so moving an entry relabels values. The size must match the
// list (5 + 26 + 104): a larger one would leave null pointers at the end for ConvertToSmallText to
// append.
const std::array<const char*, 135> ExtensionMethods::sDisplayPostfix = {
    "",   "K",  "M",  "B",  "T",
    "a",  "b",  "c",  "d",  "e",  "f",  "g",  "h",  "i",  "j",  "k",  "l",  "m",
    "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "v",  "w",  "x",  "y",  "z",
    "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak", "al", "am",
    "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az",
    "ba", "bb", "bc", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm",
    "bn", "bo", "bp", "bq", "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz",
    "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cj", "ck", "cl", "cm",
    "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv", "cw", "cx", "cy", "cz",
    "da", "db", "dc", "dd", "de", "df", "dg", "dh", "di", "dj", "dk", "dl", "dm",
    "dn", "do", "dp", "dq", "dr", "ds", "dt", "du", "dv", "dw", "dx", "dy", "dz",
};

namespace {

// "1234567" -> "1,234,567".
std::string GroupThousands(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "1234567" before index
        // 1 (six left) and index 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// The decimal digits of the whole part of a value >= 1.
std::string WholeDigits(double value) {
    // Up to 2^63 the 64-bit truncation is exact; beyond, the double's own integer value is printed.
    if (value < 9223372036854775808.0) return std::to_string(static_cast<std::int64_t>(value));
    // The largest finite double has 309 digits, so the buffer holds any value with its terminator.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(value));
    return buffer;
}

std::string& ClipboardStore() {
    static std::string store;
    return store;
}

ExtensionMethods::ClipboardHook& Hook() {
    static ExtensionMethods::ClipboardHook hook;
    return hook;
}

}  // namespace

std::string ExtensionMethods::ConvertToSmallText(double value, int offset) {
    // The negated comparison also catches NaN, which would pass a plain value < 1.0 test.
    if (!(value >= 1.0) || std::isinf(value)) return "0";
    const int e = static_cast<int>(std::floor(std::log10(value)));
    const float m = static_cast<float>(value / std::pow(10.0, e));

    if (e < offset) {
        const std::string digits = WholeDigits(value);
        // Grouping needs an offset above 6; with offset 4 this branch sees four digits at most.
        return value <= 999999.0 ? digits : GroupThousands(digits);
    }

    // 16384 has e = 4, so k = 1 and r = 1; s = 16.384, n = 1638 / 100 = 16, giving "16K". Nothing
    // is rounded up: 19999 gives "19K".
    const auto k = static_cast<std::size_t>(e / 3);
    if (k < sDisplayPostfix.size()) {
        const int r = e % 3;
        const float s = m * std::pow(10.0f, static_cast<float>(r));
        // s is in [1, 1000): n is its whole part, taken through one or two decimals as the game's
        // texts always were.
        const int n = s >= 100.0f ? static_cast<int>(s * 10.0f) / 10 : static_cast<int>(s * 100.0f) / 100;
        return std::to_string(n) + sDisplayPostfix[k];
    }

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2fE%d", static_cast<double>(m), e);
    return buffer;
}

double ExtensionMethods::Lerp(double a, double b, float t) {
    return a + (b - a) * static_cast<double>(std::clamp(t, 0.0f, 1.0f));
}

bool ExtensionMethods::CheckComplete(const std::vector<int>& data) {
    // An empty array has no 0 and so counts as complete.
    return std::find(data.begin(), data.end(), 0) == data.end();
}

bool ExtensionMethods::CanAdd(const std::vector<int>& data, const std::vector<int>& data01) {
    const std::size_t n = std::min(data.size(), data01.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (data[i] == 1 && data01[i] == 1) return false;
    }
    return true;
}

std::vector<int> ExtensionMethods::Add(const std::vector<int>& data, const std::vector<int>& data01) {
    if (data.size() != data01.size()) engine::Log::Warning("2 arrays must have same lenght");
    std::vector<int> result = data;
    // On a collision the result is an unchanged copy with no other sign of it; a caller that needs
    // to know asks CanAdd itself.
    if (CanAdd(data, data01)) {
        const std::size_t n = std::min(data.size(), data01.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (data01[i] == 1) result[i] = 1;
        }
    }
    return result;
}

std::vector<int> ExtensionMethods::V2ToPieceData(int x, int y) {
    constexpr int kSlots = 6;
    std::vector<int> data(kSlots, 0);
    const int count = std::clamp(x, 1, kSlots);
    // The remainder of a negative y is negative in C++, so 6 is added before the second modulo: y
    // = -1 gives slot 5.
    const int start = ((y % kSlots) + kSlots) % kSlots;
    // x = 3, y = 5 fills slots 5, 0 and 1.
    for (int i = 0; i < count; ++i) data[static_cast<std::size_t>((start + i) % kSlots)] = 1;
    return data;
}

Vector3 ExtensionMethods::ConvertToRightAngle(Vector3 angles) {
    auto fold = [](float degrees) {
        float r = std::fmod(degrees, 90.0f);
        // 100 folds to 10 and 80 to -10, while exactly 45 stays 45.
        return r > 45.0f ? r - 90.0f : r;
    };
    return {fold(angles.x), fold(angles.y), fold(angles.z)};
}

float ExtensionMethods::UnitsPerPixel(const engine::Camera& camera) {
    return Vector3::Distance(camera.ScreenToWorldPoint(Vector3::Zero()), camera.ScreenToWorldPoint({1.0f, 0.0f, 0.0f}));
}

float ExtensionMethods::PixelsPerUnit(const engine::Camera& camera) {
    const float unitsPerPixel = UnitsPerPixel(camera);
    // A distance of zero is answered with 0 instead of being divided by.
    return unitsPerPixel > 0.0f ? 1.0f / unitsPerPixel : 0.0f;
}

void ExtensionMethods::CopyToClipboard(const std::string& s) {
    // With a hook installed the in-memory text is left alone, so ClipboardText keeps returning the
    // earlier copy.
    if (Hook()) {
        Hook()(s);
    } else {
        ClipboardStore() = s;
    }
}

void ExtensionMethods::SetClipboardHook(ClipboardHook hook) { Hook() = std::move(hook); }

// The reference is to the live store: a later copy without a hook changes the text behind it.
const std::string& ExtensionMethods::ClipboardText() { return ClipboardStore(); }

std::string ExtensionMethods::GetNameOfLevel(std::string_view s) {
    // Exactly seven characters also give an empty name; the check keeps substr from throwing on
    // shorter input.
    return s.size() > 7 ? std::string(s.substr(7)) : std::string();
}

}  // namespace game
