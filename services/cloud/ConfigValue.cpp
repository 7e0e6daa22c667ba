/*
 * Turns a configuration value's text into a number or boolean at each read; nothing parsed is
 * cached. Numbers go through the JSON parser, booleans through two word lists. Text that fits
 * neither is logged with its key and read as zero or false, so a bad value never raises an error.
 */
#include "services/cloud/ConfigValue.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"

namespace services::cloud {
namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only `text` is lowered, so `word` must be lower case already. The cast keeps bytes above
        // 127 from reaching tolower as negative values, which is undefined.
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
}

void WarnUnreadable(const std::string& key, const std::string& text, const char* type) {
    engine::Log::Warning("[CloudRemoteConfig]>>\"" + key + "\" is not " + type + ": \"" + text + "\"");
}

}  // namespace

std::int64_t ConfigValue::LongValue() const {
    if (mText.empty()) return 0;
    const engine::json::ParseResult parsed = engine::json::Parse(mText);
    if (parsed && parsed.value.IsInt()) return parsed.value.AsInt64();
    // Whole reals only, inside the range where a double still counts units exactly (2^53).
    if (parsed && parsed.value.IsReal()) {
        const double number = parsed.value.AsDouble();
        // "119.0" passes and gives 119; "2.5" truncates to 2, differs from itself, and ends in the
        // warning and 0.
        if (std::trunc(number) == number && std::fabs(number) <= 9007199254740992.0) {
            return static_cast<std::int64_t>(number);
        }
    }
    WarnUnreadable(mKey, mText, "a whole number");
    return 0;
}

double ConfigValue::DoubleValue() const {
    if (mText.empty()) return 0.0;
    const engine::json::ParseResult parsed = engine::json::Parse(mText);
    if (parsed && parsed.value.IsNumber()) return parsed.value.AsDouble();
    WarnUnreadable(mKey, mText, "a number");
    return 0.0;
}

bool ConfigValue::BooleanValue() const {
    for (const char* word : {"true", "1", "yes", "y", "on"}) {
        if (EqualsIgnoringCase(mText, word)) return true;
    }
    // The empty word makes an unset value false without reaching the warning.
    for (const char* word : {"false", "0", "no", "n", "off", ""}) {
        if (EqualsIgnoringCase(mText, word)) return false;
    }
    WarnUnreadable(mKey, mText, "a boolean");
    return false;
}

}  // namespace services::cloud
