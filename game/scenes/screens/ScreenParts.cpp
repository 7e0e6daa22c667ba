#include "game/scenes/screens/ScreenParts.h"

#include <utility>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/screens/GameState.h"

namespace game::screens {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

SceneObject* Place(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* object = ui::CreateUIObject(name, parent);
    ui::RectTransform* rect = ui::RectTransform::Of(*object);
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

ui::Text* Label(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                int fontSize, const std::string& text) {
    SceneObject* object = Place(name, parent, anchor, position, size);
    ui::Text* label = object->AddComponent<ui::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

ui::Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& caption, std::function<void()> onClick) {
    SceneObject* object = Place(name, parent, anchor, position, size);
    AddImage(object, kButtonColor, true);
    ui::Button* button = object->AddComponent<ui::Button>();
    if (onClick) button->OnClick().AddListener(std::move(onClick));
    if (!caption.empty()) Label("Caption", object, {0.5f, 0.5f}, {}, size, kButtonFontSize, caption);
    return button;
}

ui::Canvas* AddCanvas(SceneObject* object, int sortingOrder) {
    ui::Canvas* canvas = object->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

SceneObject* PopupFrame(GameState& popup, const std::string& title, Vector2 panelSize) {
    SceneObject* object = &popup.GetSceneObject();
    SceneObject* back = Stretch("Background", object);
    popup.background = AddImage(back, kDim, true);
    SceneObject* panel = Place("Panel", object, {0.5f, 0.5f}, {}, panelSize);
    AddImage(panel, kPanelColor, true);
    popup.moveablePanel = panel;
    Label("Title", panel, {0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 120.0f}, kTitleFontSize, title);
    return panel;
}

BlockUI3D* CubePreview(const std::string& name, SceneObject* panel, Vector2 position) {
    SceneObject* parent = Place(name + "Parent", panel, {0.5f, 0.5f}, position, {260.0f, 260.0f});
    SceneObject* cube = Stretch(name, parent);
    BlockUI3D* preview = cube->AddComponent<BlockUI3D>();
    preview->mrBlock = cube->AddComponent<engine::MeshRenderer>();
    SceneObject* label = Stretch("Label", cube);
    preview->txtNumbers.emplace_back(label->AddComponent<engine::TextLabel3D>());
    return preview;
}

void CloseButton(SceneObject* panel, std::function<void()> onClick) {
    MakeButton("Close", panel, {0.5f, 0.0f}, {0.0f, 120.0f}, kButtonSize, "CLOSE", std::move(onClick));
}

}  // namespace game::screens
