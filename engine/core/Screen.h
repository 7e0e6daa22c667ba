#pragma once
// The drawable surface in pixels and its safe area (the part not under a notch or rounded corner).
// The platform writes these when the window is made or resized; headless runs keep the defaults.
#include "engine/core/Vector2.h"

namespace engine {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    constexpr bool operator==(const ScreenRect&) const = default;
};

class Screen {
public:
    static int Width();
    static int Height();
    // In pixels, origin bottom-left; the whole screen when the device has no cut-out.
    static ScreenRect SafeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(ScreenRect area);
    // 720 x 1280 portrait, the default window.
    static void Reset();
};

}  // namespace engine
