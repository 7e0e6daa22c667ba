#pragma once
// Names other players see (board names, account names) and keys of the data tree carry no control
// characters: no C0 (below U+0020), no DEL, and no C1 (U+0080..U+009F, which some terminals and text
// views still obey). The text is UTF-8 already checked by the JSON reader.
#include <string>
#include <string_view>

namespace server {

bool HasControlCharacter(std::string_view utf8);
// `utf8` with every control character left out.
std::string WithoutControlCharacters(std::string_view utf8);

}  // namespace server
