/*
 * Turns JSON text into a Value tree in a single left-to-right pass. Parse runs a Parser whose
 * methods share one cursor, mPos: ParseValue looks at the next byte and hands over to the method
 * for that kind of value, and the object and array methods call ParseValue again for their
 * contents. A failure records its message and offset, then travels up as false through every
 * caller, none of which tries an alternative. Line and column are worked out only after a failure,
 * from the byte offset.
 */
#include "engine/json/Parse.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/NumberText.h"
#include "engine/json/Utf8.h"

namespace engine::json {
namespace {

// Objects up to this many members find duplicate keys by scanning; larger ones build an index,
// so that a hostile object with many members cannot make parsing quadratic.
constexpr std::size_t kIndexedObjectSize = 16;
using KeyIndex = std::unordered_map<std::string, std::size_t>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a byte that is not a hex digit, which ParseHex4 relies on to reject the escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Recursive descent over the text. Each Parse* starts at the first byte of its production and
// leaves mPos just past it; on failure it records the first error and returns false.
class Parser {
public:
    // The parser keeps only a view, so the text must outlive it.
    Parser(std::string_view text, int maxDepth) : mText(text), mMaxDepth(maxDepth) {}

    // `out` may already hold a value when trailing text makes this fail, as with "1 2". Parse
    // therefore passes a local and moves it into the result only on success.
    bool ParseDocument(Value& out) {
        SkipWhitespace();
        if (!ParseValue(out, 0)) return false;
        SkipWhitespace();
        if (mPos != mText.size()) return Fail(mPos, "unexpected text after the value");
        return true;
    }

    const std::string& ErrorMessage() const { return mError; }
    std::size_t ErrorOffset() const { return mErrorOffset; }

private:
    bool AtEnd() const { return mPos >= mText.size(); }
    char Peek() const { return mText[mPos]; }

    // Returns false so that callers can report and leave in one statement. Because they return at
    // once, the first error is not overwritten by a later one.
    bool Fail(std::size_t at, const char* message) {
        mError = message;
        mErrorOffset = at;
        return false;
    }

    void SkipWhitespace() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++mPos;
        }
    }

    // `depth` counts the containers already open around this value. Only '{' and '[' add to it, so
    // a scalar passes at any limit, while with a limit of 1 "[]" is accepted and "[[]]" fails at
    // its inner bracket.
    bool ParseValue(Value& out, int depth) {
        if (AtEnd()) return Fail(mPos, "unexpected end of text, expected a value");
        switch (Peek()) {
            case '{': return ParseObject(out, depth + 1);
            case '[': return ParseArray(out, depth + 1);
            case '"': {
                std::string text;
                if (!ParseString(text)) return false;
                out = Value(std::move(text));
                return true;
            }
            case 't': return ParseLiteral("true", Value(true), out);
            case 'f': return ParseLiteral("false", Value(false), out);
            case 'n': return ParseLiteral("null", Value(), out);
            default:
                if (Peek() == '-' || IsDigit(Peek())) return ParseNumber(out);
                return Fail(mPos, "expected a value");
        }
    }

    // Checks only the letters of the word. In "truex" this succeeds and leaves mPos at 'x', which
    // the caller then rejects because it is neither a separator nor the end. Near the end of the
    // text substr returns a shorter piece, so "tru" simply fails to match.
    bool ParseLiteral(std::string_view word, Value value, Value& out) {
        if (mText.substr(mPos, word.size()) != word) return Fail(mPos, "expected a value");
        mPos += word.size();
        out = std::move(value);
        return true;
    }

    bool ParseObject(Value& out, int depth) {
        // Checked before anything is consumed or any recursion starts, so the error points at the
        // opening bracket and the stack stays bounded by mMaxDepth.
        if (depth > mMaxDepth) return Fail(mPos, "nesting too deep");
        ++mPos;  // '{'
        std::vector<Member> members;
        // Allocated only for large objects; a pointer keeps the recursive frame small.
        std::unique_ptr<KeyIndex> index;
        SkipWhitespace();
        // An empty object must be recognised here, because the loop accepts '}' only after a
        // member.
        if (!AtEnd() && Peek() == '}') {
            ++mPos;
            out = Value::FromMembers(std::move(members));
            return true;
        }
        while (true) {
            SkipWhitespace();
            // After a comma the loop comes back here and insists on a key, which is how the
            // trailing comma in {"a":1,} is refused, with the error at the '}'.
            if (AtEnd() || Peek() != '"') return Fail(mPos, "expected a string as object key");
            std::string key;
            if (!ParseString(key)) return false;
            SkipWhitespace();
            if (AtEnd() || Peek() != ':') return Fail(mPos, "expected ':' after an object key");
            ++mPos;
            SkipWhitespace();
            Value value;
            // `depth` is passed on unchanged: it already counts this object, and ParseValue adds
            // one if the member is itself a container.
            if (!ParseValue(value, depth)) return false;
            AddMember(members, index, std::move(key), std::move(value));

            SkipWhitespace();
            if (AtEnd()) return Fail(mPos, "unexpected end of text in an object");
            if (Peek() == ',') {
                ++mPos;
                continue;
            }
            if (Peek() == '}') {
                ++mPos;
                out = Value::FromMembers(std::move(members));
                return true;
            }
            return Fail(mPos, "expected ',' or '}' in an object");
        }
    }

    // Adds a member, or overwrites the value of an earlier one with the same key so that it keeps
    // its position. {"a":1,"b":2,"a":3} yields a=3 followed by b=2.
    static void AddMember(std::vector<Member>& members, std::unique_ptr<KeyIndex>& index, std::string key,
                          Value value) {
        if (members.size() < kIndexedObjectSize) {
            for (Member& member : members) {
                if (member.key == key) {
                    member.value = std::move(value);
                    return;
                }
            }
        } else {
            // Reached once 16 members are stored. The index is built a single time from those and
            // then kept in step by the emplace below. It maps keys to positions rather than
            // pointers, because push_back may move the members, and positions stay valid since
            // parsing never removes one.
            if (!index) {
                index = std::make_unique<KeyIndex>();
                for (std::size_t i = 0; i < members.size(); ++i) index->emplace(members[i].key, i);
            }
            // The position is the one the new member gets from the push_back below: the 17th
            // distinct key is stored as 16. `key` is copied here because it is still needed for
            // the member itself.
            const auto [it, inserted] = index->emplace(key, members.size());
            if (!inserted) {
                members[it->second].value = std::move(value);
                return;
            }
        }
        members.push_back(Member{std::move(key), std::move(value)});
    }

    bool ParseArray(Value& out, int depth) {
        if (depth > mMaxDepth) return Fail(mPos, "nesting too deep");
        ++mPos;  // '['
        std::vector<Value> elements;
        SkipWhitespace();
        // Handled before the loop, where ']' is accepted only after an element. That leaves "[1,]"
        // to fail in ParseValue, which finds ']' instead of a value.
        if (!AtEnd() && Peek() == ']') {
            ++mPos;
            out = Value::FromElements(std::move(elements));
            return true;
        }
        while (true) {
            SkipWhitespace();
            Value element;
            if (!ParseValue(element, depth)) return false;
            elements.push_back(std::move(element));

            SkipWhitespace();
            if (AtEnd()) return Fail(mPos, "unexpected end of text in an array");
            if (Peek() == ',') {
                ++mPos;
                continue;
            }
            if (Peek() == ']') {
                ++mPos;
                out = Value::FromElements(std::move(elements));
                return true;
            }
            return Fail(mPos, "expected ',' or ']' in an array");
        }
    }

    // Appends the decoded text to `out`, so callers pass an empty string. A missing closing quote
    // is reported at the opening one, which is more useful than the end of the text.
    bool ParseString(std::string& out) {
        const std::size_t start = mPos;
        ++mPos;  // '"'
        while (true) {
            if (AtEnd()) return Fail(start, "unterminated string");
            // Plain char may be signed, in which case bytes from 0x80 up would be negative and
            // would be taken for control characters by the test below.
            const unsigned char c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++mPos;
                return true;
            }
            if (c < 0x20) return Fail(mPos, "control character in a string");
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
                continue;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++mPos;
                continue;
            }
            // A multi-byte sequence is validated and copied as a whole, so no byte inside it is
            // examined as a quote, backslash or control character.
            const std::size_t length = Utf8SequenceLength(mText, mPos);
            if (length == 0) return Fail(mPos, "invalid UTF-8 in a string");
            out.append(mText.substr(mPos, length));
            mPos += length;
        }
    }

    // Decodes one escape, starting at the backslash, and appends its UTF-8 bytes to `out`. Only
    // 'u' leaves the switch by break; the other escapes are complete after two characters.
    bool ParseEscape(std::string& out) {
        const std::size_t start = mPos;
        ++mPos;  // '\\'
        if (AtEnd()) return Fail(start, "unterminated string");
        const char c = Peek();
        ++mPos;
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return Fail(start, "invalid escape in a string");
        }
        std::uint32_t unit = 0;
        if (!ParseHex4(start, unit)) return false;
        // A low surrogate is valid only as the second half of a pair, and that half is consumed
        // below, so meeting one first means it stands alone.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail(start, "unpaired surrogate in a \\u escape");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const std::size_t second = mPos;
            if (mText.substr(mPos, 2) != "\\u") return Fail(start, "unpaired surrogate in a \\u escape");
            mPos += 2;
            std::uint32_t low = 0;
            if (!ParseHex4(second, low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail(start, "unpaired surrogate in a \\u escape");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(unit, out);
        return true;
    }

    // Reads the four hex digits after "\u"; `escapeStart` is where the escape began, for errors.
    bool ParseHex4(std::size_t escapeStart, std::uint32_t& out) {
        // mPos never passes the end of the text, so this subtraction cannot wrap around.
        if (mText.size() - mPos < 4) return Fail(escapeStart, "invalid \\u escape");
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(mText[mPos + static_cast<std::size_t>(i)]);
            if (digit < 0) return Fail(escapeStart, "invalid \\u escape");
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        mPos += 4;
        out = value;
        return true;
    }

    // Walks the number grammar by hand to find where the token ends, and only then converts it.
    // The conversion functions therefore never see forms JSON forbids, such as "01", "1." or "-".
    bool ParseNumber(Value& out) {
        const std::size_t start = mPos;
        const auto skipDigits = [this] {
            const std::size_t from = mPos;
            while (!AtEnd() && IsDigit(Peek())) ++mPos;
            return mPos - from;
        };
        if (Peek() == '-') ++mPos;
        if (AtEnd() || !IsDigit(Peek())) return Fail(start, "invalid number");
        if (Peek() == '0') {
            ++mPos;
            if (!AtEnd() && IsDigit(Peek())) return Fail(start, "leading zero in a number");
        } else {
            skipDigits();
        }
        // Decided by spelling, not by value: "100" becomes an integer, while "100.0" and "1e2"
        // become reals.
        bool integral = true;
        if (!AtEnd() && Peek() == '.') {
            ++mPos;
            if (skipDigits() == 0) return Fail(start, "invalid number");
            integral = false;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++mPos;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++mPos;
            if (skipDigits() == 0) return Fail(start, "invalid number");
            integral = false;
        }
        const std::string_view token = mText.substr(start, mPos - start);

        // An int64 has no negative zero, so "-0" goes to the real path. So does an integer
        // from_chars finds out of range: 9223372036854775807 stays exact, but 9223372036854775808
        // is read as a double.
        if (integral && token != "-0") {
            std::int64_t integer = 0;
            const char* end = token.data() + token.size();
            const std::from_chars_result result = std::from_chars(token.data(), end, integer);
            if (result.ec == std::errc()) {
                out = Value(integer);
                return true;
            }
        }
        double real = 0.0;
        if (!ParseJsonReal(token, real)) return Fail(start, "number out of range");
        out = Value(real);
        return true;
    }

    std::string_view mText;
    // Never greater than mText.size(). The substr calls depend on this, since substr throws when
    // its start lies past the end.
    std::size_t mPos = 0;
    int mMaxDepth;
    std::string mError;
    std::size_t mErrorOffset = 0;
};

}  // namespace

std::string ParseError::Describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// On failure result.value stays null, even if part of the text had been parsed.
ParseResult Parse(std::string_view text, int maxDepth) {
    ParseResult result;
    Parser parser(text, maxDepth);
    Value value;
    if (parser.ParseDocument(value)) {
        result.ok = true;
        result.value = std::move(value);
        return result;
    }
    result.error.message = parser.ErrorMessage();
    result.error.offset = parser.ErrorOffset();
    for (std::size_t i = 0; i < result.error.offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++result.error.line;
            result.error.column = 1;
        } else {
            ++result.error.column;
        }
    }
    return result;
}

}  // namespace engine::json
