#pragma once
// One entry of the cube colour table: the cube body's colour and a text colour carried alongside
// (the cubes do not apply it). The table is indexed by cube index modulo its length.
#include "engine/core/Color.h"

namespace game {

struct BlockColor {
    engine::Color Block;
    engine::Color Text;
};

}  // namespace game
