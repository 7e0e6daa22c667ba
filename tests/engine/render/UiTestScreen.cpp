/*
 * Builds a fixed UI scene into a given world, for tests that count its draw commands or compare
 * its picture. Small helpers create an object, place it by its centre and add one component each;
 * Build() stacks them into a main canvas and a badge canvas sorted above it, then hands the main
 * canvas to BuildScrollView() for the clipped rows. Sibling order is drawing order, and tests rely
 * on the sizes and positions, so moving or reordering anything here changes their expected values
 * and stored images.
 */
#include "tests/engine/render/UiTestScreen.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// An object centred at `position` (canvas units from the parent's centre) of `size`.
SceneObject* Place(engine::World& world, const char* name, SceneObject* parent, Vector2 position, Vector2 size) {
    // Takes the world explicitly, so the scene lands in the caller's world.
    SceneObject* o = ui::CreateUIObject(world, name, parent);
    auto* rt = ui::RectTransform::Of(*o);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return o;
}

ui::Image* AddImage(SceneObject* o, Color color, const std::string& sprite = {}) {
    auto* image = o->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    return image;
}

ui::Text* AddText(SceneObject* o, const std::string& text, int size, Color color) {
    auto* label = o->AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    return label;
}

void AddShadow(SceneObject* o, Vector2 distance, float alpha) {
    auto* shadow = o->AddComponent<ui::Shadow>();
    shadow->SetEffectDistance(distance);
    shadow->SetEffectColor({0.0f, 0.0f, 0.0f, alpha});
}

SceneObject* MakeCanvas(engine::World& world, const char* name, int order) {
    SceneObject* canvas = ui::CreateUIObject(world, name);
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(order);
    return canvas;
}

}  // namespace

void UiTestScreen::Build(engine::World& world) {
    // Made first but sorted above the main canvas: the badge must cover the panel's corner.
    SceneObject* top = MakeCanvas(world, "Top", 5);
    // Spans x 340 to 460 and y 660 to 780, around the panel's upper right corner at (450, 770).
    SceneObject* badge = Place(world, "Badge", top, {400.0f, 720.0f}, {120.0f, 120.0f});
    AddImage(badge, Color::FromBytes(235, 70, 80), "Circle");
    AddText(Place(world, "Count", badge, {}, {120.0f, 120.0f}), "3", 80, Color::White());

    SceneObject* canvas = MakeCanvas(world, "Main", 0);
    // First child of the canvas and as large as the 1080 x 1920 layout, so it lies behind
    // everything else in it.
    AddImage(Place(world, "Backdrop", canvas, {}, {1080.0f, 1920.0f}), Color::FromBytes(58, 96, 170));

    SceneObject* panel = Place(world, "Panel", canvas, {0.0f, 420.0f}, {900.0f, 700.0f});
    AddImage(panel, Color::FromBytes(40, 44, 70), "Panel");
    AddShadow(panel, {0.0f, -18.0f}, 0.45f);
    AddText(Place(world, "Title", panel, {0.0f, 250.0f}, {860.0f, 130.0f}), "TARVELO", 110, Color::White());
    // Two glyph sizes in one label: the tagged digits are 60 % of 180, that is 108, and raised.
    ui::Text* score = AddText(Place(world, "Score", panel, {0.0f, 60.0f}, {860.0f, 220.0f}),
                              "2<voffset=0.5em><size=60%>11</size></voffset>", 180, Color::FromBytes(255, 214, 64));
    score->SetSupportRichText(true);
    AddText(Place(world, "Best", panel, {0.0f, -120.0f}, {860.0f, 90.0f}), "BEST: <color=#7CF07C>1,024</color>", 70,
            Color::FromBytes(200, 205, 230));

    SceneObject* button = Place(world, "Play", panel, {0.0f, -250.0f}, {560.0f, 160.0f});
    AddImage(button, Color::FromBytes(90, 190, 90), "Button");
    AddShadow(button, {0.0f, -12.0f}, 0.35f);
    AddImage(Place(world, "PlayIcon", button, {-170.0f, 0.0f}, {90.0f, 90.0f}), Color::White(), "play");
    AddText(Place(world, "Caption", button, {50.0f, 0.0f}, {360.0f, 140.0f}), "PLAY", 90, Color::White());

    // Icons and flags in a row under the panel.
    const char* icons[] = {"coin", "settings", "trophy", "boom", "rainbow", "Gold"};
    // Centres run from -400 to 400 in steps of 160, leaving 40 between icons. White leaves a
    // sprite's own colours as they are; only the coin is tinted.
    for (int i = 0; i < 6; ++i) {
        Color tint = i == 0 ? Color::FromBytes(250, 200, 40) : Color::White();
        AddImage(Place(world, icons[i], canvas, {-400.0f + 160.0f * float(i), -80.0f}, {120.0f, 120.0f}), tint,
                 icons[i]);
    }
    // Sprite names match regardless of case, so capitals work too. These names are found on the
    // flag page, so no separate texture is bound and the draw is not split.
    const char* flags[] = {"us", "VN", "de"};
    for (int i = 0; i < 3; ++i) {
        auto* flag = Place(world, flags[i], canvas, {-380.0f + 190.0f * float(i), -240.0f}, {160.0f, 120.0f})
                         ->AddComponent<ui::RawImage>();
        flag->SetTexture(flags[i]);
    }
    auto* timer = AddImage(Place(world, "Timer", canvas, {330.0f, -240.0f}, {140.0f, 140.0f}),
                           Color::FromBytes(255, 160, 60), "Circle");
    timer->SetType(ui::Image::Type::Filled);
    timer->SetFillMethod(ui::Image::FillMethod::Radial360);
    timer->SetFillOrigin(2);
    // Leaves 0.6 x 360 = 216 degrees of the disc.
    timer->SetFillAmount(0.6f);

    // A group at half alpha over a red card: card, icon and text all fade together.
    SceneObject* group = Place(world, "Faded", canvas, {-250.0f, -460.0f}, {420.0f, 200.0f});
    // Sits on the same object as the card, so the card's own image fades along with the children.
    group->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    AddImage(group, Color::FromBytes(230, 60, 60), "Rounded");
    AddImage(Place(world, "Home", group, {-130.0f, 0.0f}, {110.0f, 110.0f}), Color::White(), "home");
    AddText(Place(world, "Half", group, {60.0f, 0.0f}, {260.0f, 120.0f}), "HALF", 80, Color::White());

    // Kept last in the main canvas: an unclipped graphic drawn after the clipped rows would need a
    // further command, and the tests expect three in all.
    BuildScrollView(world, canvas);
}

SceneObject* UiTestScreen::BuildScrollView(engine::World& world, SceneObject* canvas) {
    SceneObject* view = Place(world, "Scroll", canvas, {250.0f, -560.0f}, {420.0f, 400.0f});
    AddImage(view, Color::FromBytes(30, 34, 54), "RoundedSmall");
    // The content is 600 high in a view of 400 and starts 60 low, so it spans -360 to 240 around
    // the view's centre and sticks out at both ends.
    SceneObject* content = Place(world, "Content", view, {0.0f, -60.0f}, {420.0f, 600.0f});
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->SetContent(ui::RectTransform::Of(*content));
    for (int i = 0; i < 4; ++i) {
        // Rows are 130 high with 20 between them. Seen from the view's centre the first spans 100
        // to 230 and is cut at 200, the third just fits at -200, and the fourth, at -350 to -220,
        // lies wholly outside.
        SceneObject* row = Place(world, "Row", content, {0.0f, 225.0f - 150.0f * float(i)}, {380.0f, 130.0f});
        AddImage(row, i % 2 == 0 ? Color::FromBytes(90, 110, 200) : Color::FromBytes(120, 90, 200), "Rounded");
        AddText(Place(world, "Label", row, {}, {360.0f, 120.0f}), "ROW " + std::to_string(i + 1), 64, Color::White());
    }
    return view;
}
