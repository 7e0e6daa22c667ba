#include "server/base/ControlCharacters.h"

namespace server {
namespace {

// The length in bytes of the control character at `at`, or 0. In UTF-8 a C1 character is 0xC2
// followed by 0x80..0x9F.
std::size_t ControlAt(std::string_view utf8, std::size_t at) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x20 || byte == 0x7f) return 1;
    if (byte == 0xc2 && at + 1 < utf8.size()) {
        const auto next = static_cast<unsigned char>(utf8[at + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
}

}  // namespace

bool HasControlCharacter(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if (ControlAt(utf8, at) != 0) return true;
    }
    return false;
}

std::string WithoutControlCharacters(std::string_view utf8) {
    std::string kept;
    kept.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t control = ControlAt(utf8, at);
        if (control == 0) kept += utf8[at++];
        at += control;
    }
    return kept;
}

}  // namespace server
