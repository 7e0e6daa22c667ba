// Layout of UI rectangles: anchors, pivot, anchored position and size delta resolved through parents
// and the canvas's scale to screen pixels.
#include <cmath>

#include "UiTestScene.h"
#include "engine/core/Quaternion.h"
#include "engine/ui/SafeArea.h"

namespace {
using engine::Vector2;
using engine::ui::Rect;
using engine::ui::RectTransform;

// Compares rectangles part by part within a tolerance, so a failure names the edge or size that is
// off. The layout tests set anchors, pivot, position and size on objects under a canvas, then pass
// the resulting screen bounds here with values worked out by hand. Rectangles are x, y, width and
// height from the bottom-left corner, with y growing upwards.
void ExpectRect(Rect actual, Rect expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// The layout inputs, then the screen rectangle they must give. The table fills the fields by
// position, so their order must match the rows.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;
};

class RectLayout : public uitest::UiScene {};

TEST_F(RectLayout, AnchorsPivotAndSizeGiveTheScreenRectangle) {
    // The canvas is 1080 x 1920 units at scale 1.
    const LayoutCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner inset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {"pivot top-left on the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, {540, 860, 100, 100}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        {"stretch moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -40}, {0, 0}, {30, -40, 1080, 1920}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}, {0, 0, 1080, 200}},
        {"right half column", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {540, 0, 540, 1920}},
    };
    engine::SceneObject* canvas = MakeCanvas("canvas");
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = RectTransform::Of(*engine::ui::CreateUIObject(c.name, canvas));
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        // Size is the anchor span times the parent's size plus the size delta. The pivot lands on
        // the matching point between the anchors, moved by the anchored position. For "stretch
        // with margins" that gives 1080 - 40 = 1040 by 1920 - 100 = 1820 around (540, 960), so the
        // corner is at (20, 50).
        ExpectRect(rt->ScreenBounds(), c.screen);
        Rect local = rt->LocalRect();
        // The local rectangle is measured from the pivot: the centred 100 x 50 case gives (-50,
        // -25, 100, 50). Its size can be compared with the screen size only because the canvas
        // scale is 1.
        ExpectRect(local, {-c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width, c.screen.height});
    }
}

TEST_F(RectLayout, NestedRectanglesFollowTheirParentsScaleAndRotation) {
    engine::SceneObject* canvas = MakeCanvas("canvas");
    auto* panel = RectTransform::Of(*engine::ui::CreateUIObject("panel", canvas));
    panel->SetSizeDelta({600, 400});
    panel->SetAnchoredPosition({100, 0});
    panel->SetLocalScale({0.5f, 0.5f, 1});
    // The pivot is at 540 + 100 = 640 across and 960 up. Halving 600 x 400 about it gives 300 x
    // 200 from (490, 860).
    ExpectRect(panel->ScreenBounds(), {490, 860, 300, 200});

    auto* right = RectTransform::Of(*engine::ui::CreateUIObject("right", &panel->Owner()));
    right->SetAnchorMin({0.5f, 0});
    right->SetAnchorMax({1, 1});
    right->SetSizeDelta({0, 0});
    // The right half of the panel is 300 units wide, or 150 px at half scale, starting at 490 +
    // 150 = 640.
    ExpectRect(right->ScreenBounds(), {640, 860, 150, 200});

    // Landing the pivot on a screen point moves the anchored position in the parent's (scaled) units.
    right->SetWorldPosition({700, 1000});
    Vector2 at = right->WorldPosition();
    EXPECT_NEAR(at.x, 700, 1e-3f);
    EXPECT_NEAR(at.y, 1000, 1e-3f);

    // A quarter turn about z makes the 600 x 400 panel stand 200 wide and 300 tall on screen.
    panel->SetLocalRotation(engine::Quaternion::FromEuler({0, 0, 90}));
    // The turn is about the pivot at (640, 960), so the panel reaches 100 px to each side and 150
    // px up and down. The tolerance is wider to allow for rounding in the rotation.
    ExpectRect(panel->ScreenBounds(), {540, 810, 200, 300}, 1e-2f);
    // Both points tell the turned shape from the unturned one. (640, 1100) was above the old top
    // edge at 1060, and (760, 960) was inside the old right edge at 790 but is past the new one at
    // 740.
    EXPECT_TRUE(panel->ContainsScreenPoint({640, 1100}));
    EXPECT_FALSE(panel->ContainsScreenPoint({760, 960}));
}

TEST_F(RectLayout, OffsetsMoveOneEdgeAndKeepTheOther) {
    engine::SceneObject* canvas = MakeCanvas("canvas");
    auto* rt = RectTransform::Of(*engine::ui::CreateUIObject("inset", canvas));
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    // The minimum offset moves the lower-left corner from its anchor and the maximum offset the
    // upper-right one. Setting the second must leave the first alone: 1080 - 20 - 20 = 1040 wide
    // and 1920 - 100 - 50 = 1770 high.
    rt->SetOffsetMin({20, 100});
    rt->SetOffsetMax({-20, -50});
    ExpectRect(rt->ScreenBounds(), {20, 100, 1040, 1770});
    EXPECT_EQ(rt->OffsetMin(), Vector2(20, 100));
    EXPECT_EQ(rt->OffsetMax(), Vector2(-20, -50));
}

// Screen size in pixels and the match setting, then the expected scale and the canvas size in
// units, which is the screen size divided by that scale.
struct ScreenCase {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;
};

TEST_F(RectLayout, CanvasScalesTheReferenceResolutionToTheScreen) {
    const ScreenCase cases[] = {
        {1080, 1920, 0.5f, 1.0f, {1080, 1920}},
        {720, 1280, 0.5f, 2.0f / 3.0f, {1080, 1920}},
        {1440, 2560, 0.5f, 4.0f / 3.0f, {1080, 1920}},
        // Taller and squarer screens: the log-space blend of the width and height ratios.
        {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920.0f), {1080 / std::sqrt(2340.0f / 1920.0f), 2340 / std::sqrt(2340.0f / 1920.0f)}},
        {768, 1024, 0.5f, std::sqrt(768.0f / 1080 * 1024.0f / 1920), {768 / std::sqrt(768.0f / 1080 * 1024.0f / 1920), 1024 / std::sqrt(768.0f / 1080 * 1024.0f / 1920)}},
        {1080, 2340, 0.0f, 1.0f, {1080, 2340}},
        {1080, 2340, 1.0f, 2340.0f / 1920.0f, {1080 * 1920.0f / 2340.0f, 1920}},
    };
    engine::SceneObject* canvasObject = MakeCanvas("canvas");
    auto* canvas = canvasObject->GetComponent<engine::ui::Canvas>();
    auto* full = RectTransform::Of(*engine::ui::CreateUIObject("full", canvasObject));
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    full->SetSizeDelta({0, 0});
    auto* box = RectTransform::Of(*engine::ui::CreateUIObject("box", canvasObject));
    box->SetSizeDelta({100, 100});
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        // The same canvas is used for every case, so its scale and its children must follow each
        // change of screen size and match.
        engine::Screen::SetSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        // Match 0 uses the width ratio, 1 the height ratio, and 0.5 the square root of their
        // product. For 1080 x 2340 the ratios are 1 and 1.21875, so the scale is 1, 1.21875 or
        // about 1.104.
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        Rect root = canvas->GetRectTransform().LocalRect();
        EXPECT_NEAR(root.width, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(root.height, c.canvasSize.y, 1e-2f);
        // A fully stretched child must cover the screen exactly, whatever the scale.
        ExpectRect(full->ScreenBounds(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 1e-2f);
        // A box of 100 units follows the scale and stays centred: on 720 x 1280 it is about 66.67
        // px wide and starts at x 326.67.
        float side = 100 * c.scale;
        ExpectRect(box->ScreenBounds(), {(c.width - side) / 2, (c.height - side) / 2, side, side}, 1e-2f);
    }
}

TEST(SafeArea, BecomesAnchorsOfThePixelRectangle) {
    using engine::ui::SafeArea;
    EXPECT_EQ(SafeArea::ToAnchors({0, 0, 1080, 1920}, {0, 0, 1080, 1920}), (SafeArea::Anchors{{0, 0}, {1, 1}}));
    // The arguments are the safe area and then the whole screen, in pixels. The lower anchor is
    // 102 / 2400 = 0.0425 and the upper one (102 + 2178) / 2400 = 0.95.
    SafeArea::Anchors notch = SafeArea::ToAnchors({0, 102, 1080, 2178}, {0, 0, 1080, 2400});
    EXPECT_NEAR(notch.min.y, 0.0425f, 1e-6f);
    EXPECT_NEAR(notch.max.y, 0.95f, 1e-6f);
    EXPECT_EQ(notch.min.x, 0.0f);
    EXPECT_EQ(notch.max.x, 1.0f);
    // An empty screen has no size to divide by, so the result falls back to the full stretch.
    EXPECT_EQ(SafeArea::ToAnchors({0, 0, 10, 10}, {0, 0, 0, 0}), (SafeArea::Anchors{{0, 0}, {1, 1}}));

    engine::Screen::SetSize(1000, 2000);
    engine::Screen::SetSafeArea({50, 100, 900, 1800});
    // 50 / 1000 and 100 / 2000 both give 0.05; the far edges at 950 and 1900 both give 0.95.
    EXPECT_EQ(SafeArea::Current(), (SafeArea::Anchors{{0.05f, 0.05f}, {0.95f, 0.95f}}));
    // The screen size and safe area are global state and would otherwise stay set after this test,
    // which has no fixture to restore them.
    engine::Screen::Reset();
}

}  // namespace
