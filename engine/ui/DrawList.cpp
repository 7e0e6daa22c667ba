#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

void Collect(const SceneObject& object, Canvas& sortingCanvas, CanvasGroup::State state, bool isCanvasRoot,
             const RectTransform::Placement& parent, std::vector<DrawItem>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    if (!isCanvasRoot) {
        if (Canvas* nested = object.GetComponent<Canvas>()) {
            // A disabled nested canvas hides its tree; one sorting on its own is collected by itself.
            if (!nested->Enabled() || nested->IsSortingRoot()) return;
        }
    }
    for (const auto& component : object.Components()) {
        if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->IsActiveAndEnabled()) {
            state = group->Apply(state);
        }
    }
    // A plain object in a UI tree places its children as if they had no UI parent.
    RectTransform::Placement placement;
    if (const RectTransform* rect = RectTransform::Of(object)) {
        placement = isCanvasRoot ? rect->Place() : rect->PlaceIn(parent);
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic && graphic->IsActiveAndEnabled()) {
                out.push_back({graphic, &sortingCanvas, state.alpha, state.blocksRaycasts, placement});
            }
        }
    }
    for (const SceneObject* child : object.Children()) Collect(*child, sortingCanvas, state, false, placement, out);
}

}  // namespace

std::vector<DrawItem> DrawList::Build(const World& world) {
    std::vector<DrawItem> out;
    Build(world, out);
    return out;
}

void DrawList::Build(const World& /*world*/, std::vector<DrawItem>& out) {
    // Kept between calls: the sorted canvases of the last build.
    static thread_local std::vector<Canvas*> canvases;
    canvases.clear();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsSortingRoot() && canvas->IsVisible()) canvases.push_back(canvas);
    }
    // Insertion sort: stable, and unlike std::stable_sort it never asks for a buffer; a screen has a
    // few dozen canvases at most.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        std::size_t j = i;
        for (; j > 0 && canvases[j - 1]->SortingOrder() > c->SortingOrder(); --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
    out.clear();
    for (Canvas* canvas : canvases) {
        const SceneObject& root = canvas->GetSceneObject();
        CanvasGroup::State above = root.Parent() ? CanvasGroup::Resolve(*root.Parent()) : CanvasGroup::State{};
        Collect(root, *canvas, above, true, RectTransform::Placement{}, out);
    }
}

}  // namespace engine::ui
