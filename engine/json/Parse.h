#pragma once
// Reads JSON text as RFC 8259 defines it, strictly: whitespace is space, tab, CR and LF only; no
// comments, trailing commas, single quotes, leading zeros, '+' signs, NaN, infinity or byte-order
// mark; strings must be valid UTF-8 with no raw control characters, and \u escapes must pair their
// surrogates. Any value may stand at the top level; nothing but whitespace may follow it.
//
// Numbers without fraction or exponent that fit int64 read as integers, exactly; others read as
// reals ("-0" too, to keep its sign). A number beyond the double range is an error. Duplicate
// object keys: the last value wins, at the first one's place (as JavaScript does).
//
// Never throws and never crashes on arbitrary bytes. Nesting deeper than `maxDepth` arrays and
// objects is an error, which bounds the parser's recursion.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/json/Value.h"

namespace engine::json {

struct ParseError {
    std::string message;
    std::size_t offset = 0;  // bytes from the start of the text
    int line = 1;            // from 1; lines end at LF
    int column = 1;          // from 1, in bytes

    // "line 2, column 5: expected ':' after an object key"
    std::string Describe() const;
};

struct ParseResult {
    bool ok = false;
    Value value;       // null unless ok
    ParseError error;  // meaningful unless ok

    explicit operator bool() const { return ok; }
};

inline constexpr int kDefaultMaxDepth = 512;

ParseResult Parse(std::string_view text, int maxDepth = kDefaultMaxDepth);

}  // namespace engine::json
