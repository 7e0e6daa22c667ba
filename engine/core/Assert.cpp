/*
 * Routes a failed assertion to the installed handler, or prints it to stderr and aborts when none
 * is set.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {
// A function-local static is built on first use, so an assertion during static initialisation
// still finds a constructed handler.
AssertHandler& Handler() {
    static AssertHandler handler;
    return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) { return std::exchange(Handler(), std::move(handler)); }

void AssertFailed(std::string_view expression, std::string_view message, std::string_view file, int line) {
    if (Handler()) {
        // If the handler returns, execution carries on past the failed TV_ASSERT.
        Handler()(expression, message, file, line);
        return;
    }
    std::fprintf(stderr, "%.*s:%d: assertion failed: %.*s\n  %.*s\n", static_cast<int>(file.size()), file.data(),
                 line, static_cast<int>(expression.size()), expression.data(), static_cast<int>(message.size()),
                 message.data());
    std::abort();
}

}  // namespace engine
