#pragma once
// What one frame of the arena draws, gathered from the world in one walk over the active objects (children
// after their parents, in creation order): the render components sorted by the way they are drawn, each with
// its object's world matrix. Strings are viewed, not copied: valid until objects change (within one frame).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Matrix4.h"

namespace engine {
class ParticleEmitter;
class World;
}  // namespace engine

namespace engine::render {

struct CubeDraw {
    Matrix4 model;
    Color color;
};

struct ShellDraw {
    Matrix4 model;
    Color color;
    Vector2 textureOffset;
    std::string_view texture;
};

// "Box" and "Plane": the model matrix includes MeshRenderer::Size.
struct BoxDraw {
    Matrix4 model;
    Color color;
    bool plane = false;
};

struct SpriteDraw {
    Matrix4 model;
    Color color;
    std::string_view sprite;
};

struct LabelDraw {
    Matrix4 model;
    std::string_view text;
    Color color;
    float fontSize = 0.0f;
    float maxWidth = 0.0f;
};

struct EmitterDraw {
    Vector3 position;
    float scale = 1.0f;  // the object's largest world scale times the emitter's size
    const ParticleEmitter* emitter = nullptr;
};

class SceneDrawList {
public:
    // Replaces the lists with what `world` shows now. Components that are disabled, fully transparent
    // labels, empty labels and spent particle bursts are left out.
    void Collect(const World& world);

    std::vector<CubeDraw> cubes;
    std::vector<ShellDraw> shells;
    std::vector<BoxDraw> boxes;
    std::vector<SpriteDraw> sprites;
    std::vector<LabelDraw> labels;
    std::vector<EmitterDraw> emitters;
    // Meshes of names the renderer does not know; drawn as boxes, logged once each.
    std::vector<std::string> unknownMeshes;
};

}  // namespace engine::render
