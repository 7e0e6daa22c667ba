#pragma once
// Whole numbers typed by an operator (command-line flags): decimal digits only, within a range.
#include <string>

namespace server {

// True with `out` set when `text` is exactly a decimal integer from `min` to `max` (no sign but '-', no
// spaces, no trailing characters); else false and `out` unchanged.
bool ParseWholeNumber(const std::string& text, int min, int max, int& out);

}  // namespace server
