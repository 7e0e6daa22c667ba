/*
 * Expresses one pixel rectangle as fractions of another, giving the anchors that make a stretched
 * panel fit it.
 */
#include "engine/ui/SafeArea.h"

namespace engine::ui {

SafeArea::Anchors SafeArea::ToAnchors(ScreenRect area, ScreenRect pixelRect) {
    // Zero or negative sizes leave here, before they reach the divisions below.
    if (pixelRect.width <= 0.0f || pixelRect.height <= 0.0f) return {Vector2::Zero(), Vector2::One()};
    return {{(area.x - pixelRect.x) / pixelRect.width, (area.y - pixelRect.y) / pixelRect.height},
            {(area.x + area.width - pixelRect.x) / pixelRect.width, (area.y + area.height - pixelRect.y) / pixelRect.height}};
}

SafeArea::Anchors SafeArea::Current() {
    return ToAnchors(Screen::SafeArea(),
                     {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

}  // namespace engine::ui
