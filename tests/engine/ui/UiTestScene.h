#pragma once
// A small fixture for UI tests: an engine with the event system on a 1080 x 1920 screen (canvas
// scale 1, so canvas units are pixels), helpers to build canvases and boxes by their screen
// rectangle, to drive the pointer a frame at a time, and a component that records the events it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// Writes "name:event" lines into a shared log.
class Recorder : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : mLog(log) {}
    void OnPointerDown(const engine::ui::PointerEventData&) override { Write("down"); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { Write("up"); }
    void OnPointerClick(const engine::ui::PointerEventData&) override { Write("click"); }

protected:
    void Write(const char* what) { mLog.push_back(GetSceneObject().Name() + ":" + what); }

private:
    std::vector<std::string>& mLog;
};

class DragRecorder : public Recorder,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
public:
    using Recorder::Recorder;
    void OnBeginDrag(const engine::ui::PointerEventData&) override { Write("begin"); }
    void OnDrag(const engine::ui::PointerEventData&) override { Write("drag"); }
    void OnEndDrag(const engine::ui::PointerEventData&) override { Write("end"); }
};

class UiScene : public testing::Test {
protected:
    UiScene() : events(engine::ui::EventSystem::Install(engine)) { engine::Screen::SetSize(1080, 1920); }
    ~UiScene() override { engine::Screen::Reset(); }

    engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::SceneObject* o = engine::ui::CreateUIObject(name);
        o->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }

    // A box placed by its rectangle in the parent's units, from the parent's lower-left corner.
    engine::SceneObject* MakeBox(const std::string& name, engine::SceneObject* parent, engine::ui::Rect r,
                                 bool withImage = true) {
        engine::SceneObject* o = engine::ui::CreateUIObject(name, parent);
        auto* rt = engine::ui::RectTransform::Of(*o);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.Min());
        rt->SetSizeDelta(r.Size());
        if (withImage) o->AddComponent<engine::ui::Image>();
        return o;
    }

    void Pointer(engine::PointerEvent::Kind kind, engine::Vector2 p) {
        engine.GetInput().QueuePointer({kind, p});
        engine.Step(1.0 / 60.0);
    }
    void Down(engine::Vector2 p) { Pointer(engine::PointerEvent::Kind::Down, p); }
    void MoveTo(engine::Vector2 p) { Pointer(engine::PointerEvent::Kind::Move, p); }
    void Up(engine::Vector2 p) { Pointer(engine::PointerEvent::Kind::Up, p); }
    void Tap(engine::Vector2 p) {
        Down(p);
        Up(p);
    }
    std::string Hit(engine::Vector2 p) const {
        engine::SceneObject* o = events.Raycast(p);
        return o ? o->Name() : "none";
    }

    engine::Engine engine;
    engine::ui::EventSystem& events;
    std::vector<std::string> log;
};

}  // namespace uitest
