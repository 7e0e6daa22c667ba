#pragma once
// The root of a UI tree drawn over the screen. A root canvas (one with no canvas above it) scales its
// reference resolution to the screen like a "scale with screen size" scaler: the scale factor blends
// the width ratio and the height ratio in log space by MatchWidthOrHeight (0 = match width, 1 = match
// height), and its rectangle spans the screen in canvas units (screen pixels / scale factor).
//
// Canvases draw and take hits by sort order, higher on top; equal orders go by creation order. A
// canvas nested under another draws as part of it unless it overrides sorting. A disabled canvas
// hides its whole tree and takes no hits; its objects stay active.
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"
#include <cstdint>
#include <vector>

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
public:
    static constexpr Vector2 DefaultReferenceResolution{1080.0f, 1920.0f};

    int SortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    // Only read on nested canvases: draw by this canvas's own sort order instead of the parent's.
    bool OverrideSorting() const { return mOverrideSorting; }
    void SetOverrideSorting(bool value) { mOverrideSorting = value; }

    Vector2 ReferenceResolution() const { return mReferenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    float MatchWidthOrHeight() const { return mMatch; }
    void SetMatchWidthOrHeight(float match);

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // Whether this canvas sorts on its own (a root canvas, or a nested one overriding sorting).
    bool IsSortingRoot() const;
    // The sort order this canvas draws with: its own, or that of the canvas it sorts under.
    int EffectiveSortingOrder() const;
    // Enabled, on an active object, with every canvas above enabled too.
    bool IsVisible() const;

    // Canvas units to screen pixels, from the root canvas and the current screen size; > 0.
    float ScaleFactor() const;
    // The root canvas's size in canvas units.
    Vector2 CanvasSize() const;
    // The screen area the canvas covers, in pixels (the whole screen for an overlay canvas).
    ScreenRect PixelRect() const;

    RectTransform& GetRectTransform() const;

    // Every canvas that is enabled on an active object, in creation order: what the draw list and
    // the event system walk, without searching the scene each time.
    static const std::vector<Canvas*>& ActiveCanvases() { return sActive; }

    Canvas();
    void OnEnable() override;
    void OnDisable() override;

private:
    Canvas* ParentCanvas() const;

    Vector2 mReferenceResolution = DefaultReferenceResolution;
    float mMatch = 0.5f;
    int mSortingOrder = 0;
    bool mOverrideSorting = false;
    std::uint64_t mSerial;

    static inline std::vector<Canvas*> sActive;
    static inline std::uint64_t sNextSerial = 0;
};

}  // namespace engine::ui
