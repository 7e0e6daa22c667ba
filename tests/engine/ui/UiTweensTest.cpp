// UI tween shortcuts write the right value, end exactly on it, and are found by their target.
#include <functional>

#include "UiTestScene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace {
using engine::Color;
using engine::Tween;
using engine::Vector2;
using engine::ui::RectTransform;
using engine::ui::UiTweens;

// The scene from UiScene plus a tween manager, with one panel that carries a rect, an image and a
// canvas group. Each test gets a fresh set, but the steps within a test work on the same panel.
class UiTweening : public uitest::UiScene {
protected:
    UiTweening() {
        engine::TweenManager::Install(engine);
        canvas = MakeCanvas("canvas");
        // MakeBox puts anchors and pivot at the lower-left corner, so the anchored position starts
        // at (100, 100) and the size at (200, 200).
        panel = MakeBox("panel", canvas, {100, 100, 200, 200});
        rect = RectTransform::Of(*panel);
        image = panel->GetComponent<engine::ui::Image>();
        group = panel->AddComponent<engine::ui::CanvasGroup>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }

    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* panel = nullptr;
    RectTransform* rect = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
};

// The rows run in order on one panel and build on each other: AnchorPosX expects the y of 20 left
// by AnchorPos, and the image fade expects the red set by ColorTo. Moving a row can break the ones
// after it.
TEST_F(UiTweening, ShortcutsReachTheirEndValues) {
    struct Case {
        const char* name;
        // Both callables capture by reference, so the tween starts and the value is read when the
        // loop calls them, not when the table is built.
        std::function<Tween()> start;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        {"AnchorPos", [&] { return UiTweens::AnchorPos(*rect, {10, 20}, 0.5f); },
         [&] { return rect->AnchoredPosition() == Vector2(10, 20); }},
        {"AnchorPosX", [&] { return UiTweens::AnchorPosX(*rect, -5, 0.5f); },
         [&] { return rect->AnchoredPosition() == Vector2(-5, 20); }},
        {"AnchorPosY", [&] { return UiTweens::AnchorPosY(*rect, 7, 0.5f); },
         [&] { return rect->AnchoredPosition() == Vector2(-5, 7); }},
        {"AnchorMin", [&] { return UiTweens::AnchorMin(*rect, {0.25f, 0.5f}, 0.5f); },
         [&] { return rect->AnchorMin() == Vector2(0.25f, 0.5f); }},
        {"AnchorMax", [&] { return UiTweens::AnchorMax(*rect, {1, 1}, 0.5f); },
         [&] { return rect->AnchorMax() == Vector2(1, 1); }},
        {"SizeDelta", [&] { return UiTweens::SizeDelta(*rect, {300, 40}, 0.5f); },
         [&] { return rect->SizeDelta() == Vector2(300, 40); }},
        {"ColorTo", [&] { return UiTweens::ColorTo(*image, {1, 0, 0, 0.5f}, 0.5f); },
         [&] { return image->GetColor() == Color(1, 0, 0, 0.5f); }},
        {"Fade image", [&] { return UiTweens::Fade(*image, 0.0f, 0.5f); },
         [&] { return image->GetColor() == Color(1, 0, 0, 0); }},
        {"Fade group", [&] { return UiTweens::Fade(*group, 0.25f, 0.5f); }, [&] { return group->Alpha() == 0.25f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tween t = c.start();
        // Each tween lasts 0.5 s, or 30 frames. After 15 it must still be running and short of its
        // end; 16 more make 31, one spare frame against rounding.
        Frames(15);
        EXPECT_TRUE(t.IsActive());
        EXPECT_FALSE(c.reached());
        Frames(16);
        EXPECT_FALSE(t.IsActive());
        // The comparisons are exact, so the last write has to be the end value itself and not a
        // near result of interpolation.
        EXPECT_TRUE(c.reached());
    }
}

TEST_F(UiTweening, MoveLandsThePivotOnAScreenPoint) {
    // A coin inside a scaled holder flies to a screen point.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // As a child of the half-size panel, the coin has local units that differ from screen pixels,
    // so Move has to convert the target.
    RectTransform* coin = RectTransform::Of(*MakeBox("coin", panel, {0, 0, 10, 10}));
    UiTweens::Move(*coin, {800, 1500}, 0.3f).SetEase(engine::Ease::InBack);
    // 0.3 s is 18 frames, so 20 are enough for the move to finish.
    Frames(20);
    EXPECT_NEAR(coin->WorldPosition().x, 800, 1e-3f);
    EXPECT_NEAR(coin->WorldPosition().y, 1500, 1e-3f);
}

TEST_F(UiTweening, KilledThroughTheTransformAndRunOnRealTime) {
    Tween slide = UiTweens::AnchorMin(*rect, {1, 0}, 1.0f);
    Tween scale = Tween::Scale(*rect, 0.9f, 1.0f);
    Tween fade = UiTweens::Fade(*group, 0.0f, 0.2f).SetUpdate(true);
    // Kill counts the two tweens that target the rect. The fade targets the canvas group, so it
    // survives although both components sit on the same panel.
    EXPECT_EQ(engine::Tweens::Kill(*rect), 2);
    EXPECT_FALSE(slide.IsActive());
    EXPECT_FALSE(scale.IsActive());

    // Pop-ups hold the time scale at 0; real-time fades still play.
    engine::Time::SetTimeScale(0);
    // 0.2 s is 12 frames; the thirteenth is spare. The fade ignores the time scale because of
    // SetUpdate(true).
    Frames(13);
    EXPECT_EQ(group->Alpha(), 0.0f);
    // The scale is set through a static call, so the test itself puts it back to normal.
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
