#pragma once
// The parts every screen is built from: placed and stretched UI objects, images, labels, buttons, a
// screen's root, a pop-up's frame, a cube preview, and the tap guard that keeps a screen's controls quiet
// while it is not fully shown. Looks are rough, in canvas units of the 1080 x 1920 portrait reference;
// the screens issue gives the final ones.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/StateManager.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace game {
class BlockUI3D;
class GameState;
}  // namespace game

namespace game::screens {

inline constexpr engine::Vector2 kPanelSize{900.0f, 1100.0f};
inline constexpr engine::Vector2 kButtonSize{360.0f, 120.0f};
inline constexpr engine::Vector2 kIconButtonSize{140.0f, 140.0f};
inline constexpr engine::Vector2 kCoinIconSize{80.0f, 80.0f};
inline constexpr int kTitleFontSize = 72;
inline constexpr int kLabelFontSize = 56;
inline constexpr int kButtonFontSize = 44;
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr engine::Color kPanelColor = engine::Color::FromBytes(40, 44, 70);
inline constexpr engine::Color kButtonColor = engine::Color::FromBytes(90, 170, 90);
inline constexpr engine::Color kCoinColor = engine::Color::FromBytes(250, 200, 40);

// A UI object pinned at `anchor` of its parent (0..1), its centre `position` away from it.
engine::SceneObject* Place(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size);
// A UI object covering its whole parent.
engine::SceneObject* Stretch(const std::string& name, engine::SceneObject* parent);

engine::ui::Image* AddImage(engine::SceneObject* object, engine::Color color, bool takesHits,
                            const std::string& sprite = {});

// A centred label that lets touches through.
engine::ui::Text* Label(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                        engine::Vector2 position, engine::Vector2 size, int fontSize, const std::string& text);

// An empty onClick leaves the button without an action (the compliment's video, until its screen
// gives it one); an empty caption leaves it without a label.
engine::ui::Button* MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                               std::function<void()> onClick);

engine::ui::Canvas* AddCanvas(engine::SceneObject* object, int sortingOrder);

// A screen's root: its canvas, the group faded on enter and exit, and the screen component.
template <class T>
T* MakeScreen(const std::string& name, engine::SceneObject* root, int sortingOrder) {
    engine::SceneObject* object = engine::ui::CreateUIObject(name, root);
    AddCanvas(object, sortingOrder);
    engine::ui::CanvasGroup* group = object->AddComponent<engine::ui::CanvasGroup>();
    T* screen = object->AddComponent<T>();
    screen->_canvasGroup = group;
    return screen;
}

// A pop-up: a dimming background that takes every touch the panel does not, and the centred panel
// scaled on entry, with its title at the top. Returns the panel.
engine::SceneObject* PopupFrame(GameState& popup, const std::string& title, engine::Vector2 panelSize = kPanelSize);

// A 3D cube preview for a pop-up, under a parent the pop-up shows and hides.
BlockUI3D* CubePreview(const std::string& name, engine::SceneObject* panel, engine::Vector2 position);

// The "CLOSE" button at the foot of a pop-up's panel.
void CloseButton(engine::SceneObject* panel, std::function<void()> onClick);

// A control's tap reaches `handler` only while its screen takes input (GameState::TakesInput): taps on
// a pop-up that is opening, closing or has already had its choice made are dropped.
template <class T, class Owner>
std::function<void()> OnTap(const engine::Ref<T>& screen, void (Owner::*handler)()) {
    return [screen, handler] {
        T* target = screen.Get();
        if (target != nullptr && target->TakesInput()) (target->*handler)();
    };
}

// A pop-up that so far only shows its title and closes (its OnCloseClicked).
template <class T>
T* BuildClosable(const std::string& name, engine::SceneObject* root, const std::string& title) {
    T* popup = MakeScreen<T>(name, root, StateManager::kPopupSortingOrder);
    engine::Ref<T> self = popup;
    CloseButton(PopupFrame(*popup, title), OnTap(self, &T::OnCloseClicked));
    return popup;
}

}  // namespace game::screens
