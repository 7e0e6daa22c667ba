#pragma once
// The UI the renderer tests draw, on a 1080 x 1920 canvas: a backdrop, a rounded panel with a drop shadow and
// a title, the rich-text score "2<voffset=0.5em><size=60%>11</size></voffset>", a raised button with a
// shadow, an icon and a caption, a row of icons and flags, a radial fill, a canvas group at half alpha, a
// badge on a canvas of higher sort order made before the main one, and a scroll view whose rows run past its
// viewport (clipped).
#include "engine/core/World.h"

namespace engine {
class SceneObject;
}

class UiTestScreen {
public:
    // Builds it into `world` (UI objects of the current engine's world).
    static void Build(engine::World& world);
    // Only the scroll view (for the clipping tests).
    static engine::SceneObject* BuildScrollView(engine::World& world, engine::SceneObject* canvas);
};
