#include "engine/platform/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <utility>

namespace engine {

namespace {

struct LoopState {
    std::function<bool(double)> frame;
    double lastMs = 0;  // emscripten_get_now of the previous frame; 0 before the first
};

void RunOneFrame(void* arg) {
    auto* state = static_cast<LoopState*>(arg);
    const double nowMs = emscripten_get_now();
    const double seconds = state->lastMs > 0 ? (nowMs - state->lastMs) / 1000.0 : 1.0 / 60.0;
    state->lastMs = nowMs;
    if (!state->frame(seconds)) emscripten_cancel_main_loop();
}

}  // namespace

int BrowserLoop::PageWidth() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    return static_cast<int>(width);
}

int BrowserLoop::PageHeight() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    return static_cast<int>(height);
}

void BrowserLoop::Run(std::function<bool(double seconds)> frame) {
    // Lives as long as the page: the loop may call it up to the moment the tab closes.
    auto* state = new LoopState{std::move(frame)};
    // 0 frames per second: the browser's animation frame sets the pace. The last argument unwinds main's
    // stack to the browser, so this call does not come back.
    emscripten_set_main_loop_arg(RunOneFrame, state, 0, 1);
    std::abort();
}

}  // namespace engine
