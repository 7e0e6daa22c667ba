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
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        if (canvas->IsSortingRoot() && canvas->IsVisible()) canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    std::vector<DrawItem> out;
    for (Canvas* canvas : canvases) {
        const SceneObject& root = canvas->GetSceneObject();
        CanvasGroup::State above = root.Parent() ? CanvasGroup::Resolve(*root.Parent()) : CanvasGroup::State{};
        Collect(root, *canvas, above, true, RectTransform::Placement{}, out);
    }
    return out;
}

}  // namespace engine::ui
