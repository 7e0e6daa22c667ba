#pragma once
// Every graphic that is on screen, back to front: canvases by effective sort order (creation order
// between equal ones), and inside a canvas its tree depth first, parents before children, earlier
// siblings before later ones, components in the order they were added. Inactive objects, disabled
// graphics, disabled canvases (with their trees) and graphics outside any canvas are left out.
// The renderer draws the list in order; the event system hit-tests it from the end. Layout is
// resolved once per object on the way down, so a build costs one visit per object.
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class Graphic;

struct DrawItem {
    Graphic* graphic = nullptr;  // valid until objects change; use within one call
    Canvas* canvas = nullptr;    // the sorting canvas it is drawn with
    float groupAlpha = 1.0f;     // canvas groups' alpha, to multiply with the graphic's colour
    bool blocksRaycasts = true;  // every canvas group above lets hits stop here
    RectTransform::Placement placement;  // the graphic's rectangle and its map to screen pixels
};

class DrawList {
public:
    static std::vector<DrawItem> Build(const World& world);
    // The same into `out` (cleared first), reusing its storage: the per-frame form.
    static void Build(const World& world, std::vector<DrawItem>& out);
};

}  // namespace engine::ui
