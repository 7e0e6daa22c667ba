#pragma once
// What one frame of the arena draws, gathered from the world in one walk over the active objects (children
// after their parents, in creation order): the render components sorted by the way they are drawn, each with
// its object's world matrix. Strings are viewed, not copied: valid until objects change (within one frame).
#include <string>
#include <string_view>
#include <unordered_map>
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

// An instance of one of the named meshes (see NameMeshes).
struct MeshDraw {
    Matrix4 model;
    Color color;
    Vector2 textureOffset;
    std::string_view texture;
    int mesh = 0;  // its index in the names given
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
    float repeatLength = 0.0f;  // see SpriteRenderer::RepeatLength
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
    // The meshes known beyond "Box" and "Plane": meshNames[i] are the names mesh i goes by (MaterialMesh).
    void NameMeshes(const std::vector<std::vector<std::string>>& meshNames);
    // Replaces the lists with what `world` shows now. Components that are disabled, fully transparent
    // labels, empty labels and spent particle bursts are left out.
    void Collect(const World& world);

    std::vector<MeshDraw> meshes;
    std::vector<BoxDraw> boxes;
    std::vector<SpriteDraw> sprites;
    std::vector<LabelDraw> labels;
    std::vector<EmitterDraw> emitters;
    // Meshes of names the renderer does not know; drawn as boxes, logged once each.
    std::vector<std::string> unknownMeshes;

private:
    std::unordered_map<std::string, int> mMeshIndex;
};

}  // namespace engine::render
