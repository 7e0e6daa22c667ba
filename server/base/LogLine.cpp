/*
 * Builds one log line in a single string: the constructor writes the bracketed program name and
 * the event, each Add appends a key=value pair, and Info, Warning or Error passes the text to the
 * engine's log. The numeric overloads turn their value into text and go through the string
 * overload, so cutting, quoting and escaping are decided in one place.
 */
#include "server/base/LogLine.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace server {
namespace {

// Values longer than this are cut: a log line must stay one readable line.
constexpr std::size_t kMaxValueLength = 200;

bool NeedsQuotes(std::string_view value) {
    // An empty value is quoted so that it shows as key="" instead of a bare key=.
    if (value.empty()) return true;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || c == '"' || c == '=' || c == '\\' || byte >= 0x7f) return true;
    }
    return false;
}

}  // namespace

LogLine::LogLine(std::string_view event, std::string_view program) {
    mText = "[";
    mText += program;
    mText += "] ";
    mText += event;
}

LogLine& LogLine::Add(std::string_view key, std::string_view value) {
    mText += ' ';
    mText += key;
    mText += '=';
    // The cut counts raw bytes before escaping, so 200 control bytes can still grow to 800
    // characters.
    if (value.size() > kMaxValueLength) value = value.substr(0, kMaxValueLength);
    if (!NeedsQuotes(value)) {
        mText += value;
        return *this;
    }
    // Control characters and non-ASCII bytes are escaped so a crafted value cannot forge a line.
    mText += '"';
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            mText += '\\';
            mText += c;
        } else if (byte < ' ' || byte >= 0x7f) {
            char escaped[8];
            // The unsigned byte keeps this at four characters: 0xe9 becomes \xe9, with no sign
            // extension.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            mText += escaped;
        } else {
            mText += c;
        }
    }
    mText += '"';
    return *this;
}

LogLine& LogLine::Add(std::string_view key, std::int64_t value) { return Add(key, std::to_string(value)); }

LogLine& LogLine::Add(std::string_view key, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return Add(key, std::string_view(text));
}

void LogLine::Info() const { engine::Log::Info(mText); }
void LogLine::Warning() const { engine::Log::Warning(mText); }
void LogLine::Error() const { engine::Log::Error(mText); }

}  // namespace server
