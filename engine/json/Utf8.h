#pragma once
// UTF-8 helpers shared by the parser (which rejects invalid text) and the writer (which repairs it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::json {

// Length (1-4) of the well-formed UTF-8 sequence starting at `text[at]`, or 0 if the bytes there
// are not one: overlong forms, encoded surrogates, code points above U+10FFFF, stray continuation
// bytes and truncated sequences all count as invalid.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Appends a code point (at most U+10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(std::uint32_t codePoint, std::string& out);

}  // namespace engine::json
