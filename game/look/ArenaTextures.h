#pragma once
// The arena's textures, drawn in code so that nothing needs an asset (see engine's TexturePainter): straight
// (not premultiplied) RGBA, power-of-two sides like every texture the arena samples. Pure CPU work, made on a
// worker thread while the window opens.
#include "engine/render/Image.h"

namespace game::look {

class ArenaTextures {
public:
    // The gold overlay: one full rainbow across u (seamless when it repeats), with a soft sheen near the top.
    static engine::render::Image Rainbow();
    // The black overlay: alpha marks glowing embers over the cube's dark body colour.
    static engine::render::Image Boom();
    // The danger marker: a rounded frame, hazard stripes inside it, a faint fill. White, tinted when drawn.
    static engine::render::Image Warning();
    // One tile of the aim guide, 1 world unit wide and 0.5 long: a white dot in a dark soft ring, repeating along v.
    static engine::render::Image Director();
    // A cube's contact shadow: a soft rounded square, black with alpha.
    static engine::render::Image Shadow();
};

}  // namespace game::look
