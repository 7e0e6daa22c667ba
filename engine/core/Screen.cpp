/*
 * Keeps one process-wide screen size and safe area in a function-local static. The safe area
 * follows the size until SetSafeArea sets its own rectangle, which later SetSize calls leave alone
 * until Reset.
 */
#include "engine/core/Screen.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 720;
    int height = 1280;
    ScreenRect safeArea{0.0f, 0.0f, 720.0f, 1280.0f};
    bool customSafeArea = false;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
ScreenRect Screen::SafeArea() { return State().safeArea; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // Zero and negative sizes become 1, so dividing by either side stays defined.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    if (!s.customSafeArea) s.safeArea = {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(ScreenRect area) {
    State().safeArea = area;
    State().customSafeArea = true;
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
