/*
 * Turns slash-separated text into a list of checked segments and back. Parse runs each piece
 * through IsValidKey, so a path it returns has 1 to 32 valid segments, and Text joins them into
 * the same string again.
 */
#include "server/data/DataPath.h"

#include "server/base/ControlCharacters.h"

namespace server {

bool DataPath::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    if (HasControlCharacter(key)) return false;
    for (char c : key) {
        if (c == '.' || c == '#' || c == '$' || c == '[' || c == ']' || c == '/') return false;
    }
    return true;
}

Result<DataPath> DataPath::Parse(std::string_view text) {
    DataPath path;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view segment = text.substr(start, slash == std::string_view::npos ? text.npos : slash - start);
        // A leading, trailing or doubled slash yields an empty segment, which is refused here:
        // "a//b" fails at its second piece.
        if (!IsValidKey(segment)) {
            return Status(StatusCode::InvalidArgument,
                          "path segments must be 1-128 bytes without . # $ [ ] / or control characters");
        }
        path.mSegments.emplace_back(segment);
        // Tested after the append, so 32 segments pass and the 33rd ends the loop.
        if (path.mSegments.size() > kMaxDepth) {
            return Status(StatusCode::InvalidArgument, "the path is deeper than 32 segments");
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

std::string DataPath::Text() const {
    std::string text;
    for (const std::string& segment : mSegments) {
        if (!text.empty()) text += '/';
        text += segment;
    }
    return text;
}

}  // namespace server
