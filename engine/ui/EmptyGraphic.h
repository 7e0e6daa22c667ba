#pragma once
// A graphic that draws nothing and only takes pointer hits: the full-screen touch blocker (the
// shield) and invisible input surfaces. Turn the raycast-target flag off to let touches through.
#include "engine/ui/Graphic.h"

namespace engine::ui {

class EmptyGraphic : public Graphic {
public:
    bool Draws() const override { return false; }
};

}  // namespace engine::ui
