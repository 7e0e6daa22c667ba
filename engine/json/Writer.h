#pragma once
// Compact JSON text: no whitespace, object members in their order, integers in plain decimal and
// reals in their shortest round-trip form (layout in NumberText.h). JSON has no NaN or infinity:
// those reals write null. Strings escape '"', '\\' and control characters (\b \f \n \r \t, the
// rest as \u00XX); other text passes through as UTF-8, except bytes that are not valid UTF-8,
// which write U+FFFD so that the output always parses.
//
// Writing recurses once per nesting level; parsed values are at most 512 levels deep.
#include <string>

namespace engine::json {

class Value;

void AppendDump(const Value& value, std::string& out);
std::string Dump(const Value& value);

}  // namespace engine::json
