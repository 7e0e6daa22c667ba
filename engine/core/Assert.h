#pragma once
// Programmer errors. TV_ASSERT's message says what the caller should do instead. The handler is
// replaceable so tests can trap a failed assert (the default prints and aborts).
#include <functional>
#include <string_view>

namespace engine {

using AssertHandler = std::function<void(std::string_view expression, std::string_view message,
                                         std::string_view file, int line)>;

// Installs a handler and returns the previous one; an empty handler restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view expression, std::string_view message, std::string_view file, int line);

}  // namespace engine

#define TV_ASSERT(condition, message)                                              \
    do {                                                                           \
        if (!(condition)) ::engine::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)
