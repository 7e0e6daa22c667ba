/*
 * Scales a canvas tree to the screen and decides which canvases sort on their own. Parent canvases
 * are looked up afresh on each query by walking up the object tree, so no link has to be kept up
 * to date. Enabling and disabling maintain one shared list of live canvases, which the draw list
 * walks.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Canvas::SetReferenceResolution(Vector2 resolution) {
    // Both sides must stay above zero because ScaleFactor divides by them and takes a logarithm.
    if (resolution.x <= 0.0f || resolution.y <= 0.0f) {
        Log::Warning("[Canvas]>>SetReferenceResolution>>ignored a non-positive resolution");
        return;
    }
    mReferenceResolution = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) { mMatch = Mathf::Clamp01(match); }

Canvas* Canvas::ParentCanvas() const {
    for (const SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent()) {
        if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas& Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* parent = c->ParentCanvas()) c = parent;
    return *c;
}

Canvas::Canvas() : mSerial(++sNextSerial) {}

void Canvas::OnEnable() {
    // Inserting by serial keeps creation order even when a canvas is disabled and enabled again;
    // the draw list relies on it for equal sorting orders.
    auto at = std::lower_bound(sActive.begin(), sActive.end(), this,
                               [](const Canvas* a, const Canvas* b) { return a->mSerial < b->mSerial; });
    if (at == sActive.end() || *at != this) sActive.insert(at, this);
}

void Canvas::OnDisable() { std::erase(sActive, this); }

bool Canvas::IsSortingRoot() const { return mOverrideSorting || IsRootCanvas(); }

int Canvas::EffectiveSortingOrder() const {
    // A root canvas is a sorting root, so the walk stops there at the latest and never steps to a
    // null parent.
    const Canvas* c = this;
    while (!c->IsSortingRoot()) c = c->ParentCanvas();
    return c->mSortingOrder;
}

bool Canvas::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    for (const Canvas* c = ParentCanvas(); c; c = c->ParentCanvas()) {
        if (!c->Enabled()) return false;
    }
    return true;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* parent = root->ParentCanvas()) root = parent;
    // Blending logarithms lets opposite ratios cancel: at match 0.5, twice the reference width and
    // half its height give 1 and -1, so the factor is 1, where a plain average would give 1.25.
    float logWidth = std::log2(static_cast<float>(Screen::Width()) / root->mReferenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::Height()) / root->mReferenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, root->mMatch));
}

Vector2 Canvas::CanvasSize() const {
    return Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / ScaleFactor();
}

ScreenRect Canvas::PixelRect() const {
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

RectTransform& Canvas::GetRectTransform() const {
    RectTransform* rect = RectTransform::Of(GetSceneObject());
    TV_ASSERT(rect != nullptr, "a Canvas needs a UI object: create it with engine::ui::CreateUIObject");
    return *rect;
}

}  // namespace engine::ui
