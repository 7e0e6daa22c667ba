/*
 * Turns a Value tree into compact JSON by appending to one string that the caller owns. AppendDump
 * picks the form by the value's type and calls itself for array elements and member values. Member
 * keys and string values both go through AppendString, so they are escaped alike. The string is
 * never cleared, so text already in it stays in front; Dump is the same walk started on an empty
 * one.
 */
#include "engine/json/Writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/json/NumberText.h"
#include "engine/json/Utf8.h"
#include "engine/json/Value.h"

namespace engine::json {
namespace {

// The longest int64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of room
// and its error code needs no check. It writes no terminating zero, hence the append up to
// result.ptr.
void AppendInt(std::int64_t value, std::string& out) {
    char buffer[24];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void AppendString(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed: a negative value would miss the 0x80 test and index kHex out
        // of bounds.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            // On an invalid sequence only one byte is skipped, so valid text right after it is
            // kept.
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

}  // namespace

void AppendDump(const Value& value, std::string& out) {
    switch (value.GetType()) {
        case Type::Null: out += "null"; break;
        case Type::Bool: out += value.AsBool() ? "true" : "false"; break;
        case Type::Int: AppendInt(value.AsInt64(), out); break;
        case Type::Real: {
            const double real = value.AsDouble();
            if (std::isfinite(real)) {
                AppendShortestDouble(real, out);
            } else {
                out += "null";
            }
            break;
        }
        case Type::String: AppendString(value.AsStringView(), out); break;
        case Type::Array: {
            out += '[';
            bool first = true;
            for (const Value& element : value.Elements()) {
                if (!first) out += ',';
                first = false;
                AppendDump(element, out);
            }
            out += ']';
            break;
        }
        case Type::Object: {
            out += '{';
            bool first = true;
            for (const Member& member : value.Members()) {
                if (!first) out += ',';
                first = false;
                AppendString(member.key, out);
                out += ':';
                AppendDump(member.value, out);
            }
            out += '}';
            break;
        }
    }
}

std::string Dump(const Value& value) {
    std::string out;
    AppendDump(value, out);
    return out;
}

}  // namespace engine::json
