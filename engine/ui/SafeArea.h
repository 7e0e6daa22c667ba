#pragma once
// The screen's safe area (the part not under a notch or rounded corner) as anchors, so a panel
// stretched between them fits it: min = (x / width, y / height), max = ((x + w) / width,
// (y + h) / height) of the pixel rectangle it is measured against.
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class SafeArea {
public:
    struct Anchors {
        Vector2 min;
        Vector2 max;
        bool operator==(const Anchors&) const = default;
    };

    // `area` inside `pixelRect` (a canvas's pixel rectangle), both in pixels; an empty pixel rectangle
    // gives the full (0,0)-(1,1) anchors.
    static Anchors ToAnchors(ScreenRect area, ScreenRect pixelRect);
    // Screen::SafeArea() against the whole screen.
    static Anchors Current();
};

}  // namespace engine::ui
