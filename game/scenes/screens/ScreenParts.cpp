/*
 * Assembles screen controls in layers: Place and Stretch create the rectangles, AddImage,
 * AddShadow and Label put graphics on them, and ButtonFace joins these into a tappable face that
 * MakeButton and IconButton fill. PopupFrame also writes its background and panel into the
 * GameState it is given, so that component must exist first.
 */
#include "game/scenes/screens/ScreenParts.h"

#include <utility>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/screens/GButton.h"
#include "game/screens/GButtonRealShadowHelper.h"
#include "game/screens/GameState.h"

namespace game::screens {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

SceneObject* Place(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* object = ui::CreateUIObject(name, parent);
    ui::RectTransform* rect = ui::RectTransform::Of(*object);
    // Equal anchors make the size delta the object's actual size, whatever the parent measures.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

SceneObject* Stretch(const std::string& name, SceneObject* parent) {
    SceneObject* object = ui::CreateUIObject(name, parent);
    ui::RectTransform* rect = ui::RectTransform::Of(*object);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // With the anchors at opposite corners the size is the parent's plus this delta, so zero
    // matches the parent and follows it when it resizes.
    rect->SetSizeDelta({0.0f, 0.0f});
    return object;
}

ui::Image* AddImage(SceneObject* object, engine::Color color, bool takesHits, const std::string& sprite) {
    ui::Image* image = object->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(takesHits);
    image->SetSprite(sprite);
    return image;
}

ui::Shadow* AddShadow(SceneObject* object) {
    ui::Shadow* shadow = object->AddComponent<ui::Shadow>();
    shadow->SetEffectDistance(space::kShadowOffset);
    shadow->SetEffectColor(palette::kShadow);
    return shadow;
}

ui::Text* Label(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                int fontSize, const std::string& text, engine::Color ink) {
    SceneObject* object = Place(name, parent, anchor, position, size);
    ui::Text* label = object->AddComponent<ui::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetColor(ink);
    label->SetText(text);
    return label;
}

namespace {

// The face, shadow, shades and press feedback every button kind shares.
ui::Button* ButtonFace(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const ButtonStyle& style, std::function<void()> onClick) {
    SceneObject* object = Place(name, parent, anchor, position, size);
    // The face has to take hits, because the icon and caption laid over it are made with hits off.
    AddImage(object, style.face, true, style.sprite);
    ui::Shadow* shadow = AddShadow(object);
    ui::Button* button = object->AddComponent<ui::Button>();
    ui::Selectable::ColorBlock shades;
    // Shading white yields a multiplier, not a colour, so one set of shades serves every kind: a
    // face channel of 196 shows as about 172 while pressed.
    shades.pressed = Shaded(engine::Color::White(), kPressedShade);
    shades.disabled = Shaded(engine::Color::White(), kDisabledShade);
    button->SetColors(shades);
    object->AddComponent<GButton>();
    object->AddComponent<GButtonRealShadowHelper>()->shadow = shadow;
    // An empty std::function throws when called, so it is never registered as a listener.
    if (onClick) button->OnClick().AddListener(std::move(onClick));
    return button;
}

}  // namespace

ui::Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& caption, std::function<void()> onClick, ButtonKind kind) {
    const ButtonStyle style = StyleOf(kind);
    ui::Button* button = ButtonFace(name, parent, anchor, position, size, style, std::move(onClick));
    SceneObject* object = &button->GetSceneObject();
    // The style's icon must point to a string, never null, since its first character is read to
    // test for emptiness.
    const bool hasIcon = style.icon[0] != '\0';
    const float iconSide = size.y * 0.55f;
    if (hasIcon) {
        // On a 600 x 150 button the icon side is 82.5 and x is -300 + 36 + 41.25 = -222.75,
        // putting its left edge 36 units inside the face. Without a caption the icon is centred.
        const float x = caption.empty() ? 0.0f : -size.x * 0.5f + space::kPadding * 0.5f + iconSide * 0.5f;
        AddImage(Place("Icon", object, {0.5f, 0.5f}, {x, 0.0f}, {iconSide, iconSide}), style.iconTint, false,
                 style.icon);
    }
    if (!caption.empty()) {
        // With an icon the caption centres in the room right of it.
        const float shift = hasIcon ? (space::kPadding * 0.5f + iconSide) * 0.5f : 0.0f;
        // Narrowing by twice the shift keeps the caption's right edge on the button's: at 600 x
        // 150 the shift is 59.25 and the width 481.5, so the box runs from -181.5, where the icon
        // ends, to 300.
        Label("Caption", object, {0.5f, 0.5f}, {shift, 0.0f}, {size.x - 2.0f * shift, size.y}, type::kButton, caption,
              style.ink);
    }
    return button;
}

ui::Button* IconButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& icon, std::function<void()> onClick, ButtonKind kind) {
    const ButtonStyle style = StyleOf(kind);
    ui::Button* button = ButtonFace(name, parent, anchor, position, size, style, std::move(onClick));
    const Vector2 iconSize = size * 0.6f;
    // The style's own icon and iconTint are not used here: the caller's sprite is drawn in the ink
    // colour, so a Coin button given a plus shows it in white, not gold.
    AddImage(Place("Icon", &button->GetSceneObject(), {0.5f, 0.5f}, {}, iconSize), style.ink, false, icon);
    return button;
}

ui::Canvas* AddCanvas(SceneObject* object, int sortingOrder) {
    ui::Canvas* canvas = object->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

SceneObject* PopupFrame(GameState& popup, const std::string& title, Vector2 panelSize) {
    SceneObject* object = &popup.GetSceneObject();
    // Created before the panel so that the panel, a later sibling, lies above it and gets touches
    // first.
    SceneObject* back = Stretch("Background", object);
    popup.background = AddImage(back, palette::kDim, true);
    SceneObject* panel = Place("Panel", object, {0.5f, 0.5f}, {}, panelSize);
    // The panel takes hits too, so a tap between its buttons stops here and does not fall through
    // to the background.
    AddImage(panel, palette::kPanel, true, kPanelSprite);
    AddShadow(panel);
    popup.moveablePanel = panel;
    // The title is 120 high, so a centre 72 + 60 below the top edge leaves exactly the padding
    // above it. On a 900-wide panel its width is 756.
    Label("Title", panel, {0.5f, 1.0f}, {0.0f, -space::kPadding - 60.0f},
          {panelSize.x - 2.0f * space::kPadding, 120.0f}, type::kTitle, title);
    return panel;
}

BlockUI3D* CubePreview(const std::string& name, SceneObject* panel, Vector2 position) {
    SceneObject* parent = Place(name + "Parent", panel, {0.5f, 0.5f}, position, {260.0f, 260.0f});
    SceneObject* cube = Stretch(name, parent);
    BlockUI3D* preview = cube->AddComponent<BlockUI3D>();
    preview->mrBlock = cube->AddComponent<engine::MeshRenderer>();
    SceneObject* label = Stretch("Label", cube);
    // This builder adds a single number label, on a child that covers the cube's rectangle.
    preview->txtNumbers.emplace_back(label->AddComponent<engine::TextLabel3D>());
    return preview;
}

void CloseButton(SceneObject* panel, std::function<void()> onClick) {
    // The centre is 72 + 75 = 147 above the panel's bottom edge, so the 130-high face starts 82
    // units up.
    MakeButton("Close", panel, {0.5f, 0.0f}, {0.0f, kFootY}, kButtonSize, "CLOSE", std::move(onClick),
               ButtonKind::Secondary);
}

}  // namespace game::screens
