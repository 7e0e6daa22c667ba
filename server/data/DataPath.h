#pragma once
// A data tree path: "UserData/{id}/Meta" is the segments "UserData", "{id}", "Meta". Paths are
// '/'-separated, without leading, trailing or doubled slashes. A segment (and any object key stored
// in the tree) is 1..kMaxKeyBytes bytes of UTF-8 without '.', '#', '$', '[', ']', '/' or control
// characters — the keys the big realtime databases accept, so data moves between them unchanged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/Result.h"

namespace server {

class DataPath {
public:
    static constexpr std::size_t kMaxKeyBytes = 128;
    static constexpr std::size_t kMaxDepth = 32;  // segments of a path plus nesting of its value

    static Result<DataPath> Parse(std::string_view text);
    static bool IsValidKey(std::string_view key);

    const std::vector<std::string>& Segments() const { return mSegments; }
    std::size_t Depth() const { return mSegments.size(); }
    std::string Text() const;

private:
    std::vector<std::string> mSegments;
};

}  // namespace server
