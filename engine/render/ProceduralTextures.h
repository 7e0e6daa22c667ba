#pragma once
// The arena's textures, drawn in code so that nothing needs an asset: straight (not premultiplied) RGBA.
// Row y of an image is texture coordinate v = (y + 0.5) / height, column x is u = (x + 0.5) / width.
#include <vector>

#include "engine/render/Image.h"

namespace engine::render {

class ProceduralTextures {
public:
    // Cells of the particle atlas, 2 x 2: cell c covers u in [c % 2, c % 2 + 1] / 2, v in [c / 2, c / 2 + 1] / 2.
    enum ParticleCell { kGlow = 0, kStar = 1, kRing = 2, kConfetti = 3 };

    // The gold overlay: one full rainbow across u (seamless when it repeats), with a soft sheen near the top.
    static Image Rainbow();
    // The black overlay: alpha marks glowing embers over the cube's dark body colour.
    static Image Boom();
    // The danger marker: a rounded frame, hazard stripes inside it, a faint fill. White, tinted when drawn.
    static Image Warning();
    // One tile of the aim guide, 1 world unit wide and 0.5 long: a white dot in a dark soft ring, repeating along v.
    static Image Director();
    // A cube's contact shadow: a soft rounded square, black with alpha.
    static Image Shadow();
    // The particle atlas with its whole mip chain (128 x 128 down to 1 x 1), each level painted at its own size
    // so that the stars' arms and the rings stay at least a texel wide and crisp however small they are drawn.
    static std::vector<Image> ParticleLevels();
    // A rectangle with soft edges, for sprites of unknown names.
    static Image SoftRect();
};

}  // namespace engine::render
