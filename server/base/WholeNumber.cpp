/*
 * Parses a bounded decimal integer, writing the caller's variable only after every check has
 * passed.
 */
#include "server/base/WholeNumber.h"

#include <charconv>

namespace server {

bool ParseWholeNumber(const std::string& text, int min, int max, int& out) {
    const char* end = text.data() + text.size();
    int read = 0;
    const auto [stop, fault] = std::from_chars(text.data(), end, read);
    // "12x" stops before the end; a number too large for int sets fault.
    if (fault != std::errc() || stop != end || read < min || read > max) return false;
    out = read;
    return true;
}

}  // namespace server
