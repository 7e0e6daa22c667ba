#pragma once
// The renderer's own textures, drawn in code (see TexturePainter): the particle atlas and the soft rectangle
// drawn for a texture name the look does not have. Straight (not premultiplied) RGBA.
#include <vector>

#include "engine/render/Image.h"

namespace engine::render {

class ProceduralTextures {
public:
    // Cells of the particle atlas, 2 x 2: cell c covers u in [c % 2, c % 2 + 1] / 2, v in [c / 2, c / 2 + 1] / 2.
    enum ParticleCell { kGlow = 0, kStar = 1, kRing = 2, kConfetti = 3 };

    // The particle atlas with its whole mip chain (128 x 128 down to 1 x 1), each level painted at its own size
    // so that the stars' arms and the rings stay at least a texel wide and crisp however small they are drawn.
    static std::vector<Image> ParticleLevels();
    // A rectangle with soft edges, for textures of unknown names.
    static Image SoftRect();
};

}  // namespace engine::render
