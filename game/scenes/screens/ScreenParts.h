#pragma once
// The parts every screen is built from: placed and stretched UI objects, images, labels, buttons of the
// style's kinds, icon buttons, a screen's root, a pop-up's frame, a cube preview, and the tap guard that
// keeps a screen's controls quiet while it is not fully shown. Canvas units of the 1080 x 1920 portrait
// reference; colours and sizes come from ScreenStyle.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/screens/ScreenStyle.h"
#include "game/screens/StateManager.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Shadow;
class Text;
}  // namespace engine::ui

namespace game {
class BlockUI3D;
class GameState;
}  // namespace game

namespace game::screens {

// A UI object pinned at `anchor` of its parent (0..1), its centre `position` away from it.
engine::SceneObject* Place(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size);
// A UI object covering its whole parent.
engine::SceneObject* Stretch(const std::string& name, engine::SceneObject* parent);

engine::ui::Image* AddImage(engine::SceneObject* object, engine::Color color, bool takesHits,
                            const std::string& sprite = {});

// A drop shadow under the graphic on `object`, the style's offset and darkness.
engine::ui::Shadow* AddShadow(engine::SceneObject* object);

// A centred label that lets touches through, in `ink` (the panels' white unless told).
engine::ui::Text* Label(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                        engine::Vector2 position, engine::Vector2 size, int fontSize, const std::string& text,
                        engine::Color ink = palette::kInk);

// A button of the style's `kind`: its rounded face with a shadow, the kind's icon before the caption, the
// pressed and disabled shades and the press feedback (GButton; the shadow goes while it is held). An empty onClick
// leaves the button without an action (the compliment's video, until its screen gives it one); an empty caption leaves
// it without a label.
engine::ui::Button* MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                               std::function<void()> onClick, ButtonKind kind = ButtonKind::Primary);

// A square button of the style's `kind` showing the icon sprite `icon` alone.
engine::ui::Button* IconButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, const std::string& icon,
                               std::function<void()> onClick, ButtonKind kind = ButtonKind::Secondary);

engine::ui::Canvas* AddCanvas(engine::SceneObject* object, int sortingOrder);

// A screen's root: its canvas, the group faded on enter and exit, and the screen component. The canvas
// starts off: the scene is drawn once before anything in it starts, and only the screen manager's first
// frame decides what shows (the HUD and "Home"), so that first drawing shows no pop-up.
template <class T>
T* MakeScreen(const std::string& name, engine::SceneObject* root, int sortingOrder) {
    engine::SceneObject* object = engine::ui::CreateUIObject(name, root);
    AddCanvas(object, sortingOrder)->SetEnabled(false);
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

// The "CLOSE" button at the foot of a pop-up's panel (a secondary button).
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
