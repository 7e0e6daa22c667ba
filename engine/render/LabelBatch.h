#pragma once
// Lays out the arena's 3D labels as glyph quads from the shared signed-distance atlas (FontAtlas): each
// label centred on its object by the ink of its glyphs, scaled from FontSize (world units per line) and
// shrunk to MaxWidth. Labels whose front faces away from the camera are skipped (a cube's far faces).
// Texture coordinates are atlas pixels (the atlas may grow while glyphs are added; the shader divides by its
// size at draw time). Colours are straight, not premultiplied.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/SceneDrawList.h"

namespace engine::render {

class FontAtlas;

class LabelBatch {
public:
    // Appends one quad (QuadInstance) per visible glyph; returns the number of labels drawn.
    static int Build(const std::vector<LabelDraw>& labels, FontAtlas& atlas, Vector3 cameraPosition,
                     std::vector<MeshInstance>& out);
};

}  // namespace engine::render
