#pragma once
// The look a game hands the renderer, as data: its meshes by name with the way each is shaded, its textures by
// name, the style of the contact shadows under solid meshes, and its particle bursts by name. Made on any thread
// (StartupAssets makes it on a worker while the window opens) and taken by GlRenderer once, at its creation.
//
// Beside these the renderer has its own: the meshes "Box" and "Plane" (see MeshRenderer), the texture
// "SoftRect" drawn for any name the table lacks, and the particle atlas.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/CubeMesh.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleWriter.h"

namespace engine::render {

// How the instances of a mesh are shaded (see ArenaShaders.h).
enum class MeshShading {
    // Solid: lit, with a highlight where rounded edges catch the light, a rim, and a little darker close to
    // the floor. Untextured: the instance's colour.
    Glossy,
    // Solid: lit, one-unit tiles on its upward faces, darker low down on the others (as "Box" and "Plane").
    Matte,
    // Blended over what is solid, after the floor decals: the instance's texture (MeshRenderer::Texture,
    // scrolled by its main texture offset) over the lit colour, with a fresnel sheen. Not written to depth,
    // so labels inside it still show. One draw per texture.
    Overlay,
};

struct MaterialMesh {
    // The names MeshRenderer::Mesh gives it; all their instances go in one instanced draw.
    std::vector<std::string> names;
    MeshData data;
    MeshShading shading = MeshShading::Glossy;
    // A soft shadow on the floor under each instance (see ContactShadowStyle); solid meshes only.
    bool castsShadow = false;
};

// The soft shadow under each instance of a mesh that casts one: a decal on the floor turned with the
// instance's heading, fainter and wider as it rises, pushed away from the light. Sizes in the instance's
// edges (its world y scale), heights in world units above the floor.
struct ContactShadowStyle {
    std::string texture;             // the table's texture drawn, tinted black; empty: no shadows
    float floorY = 0.0f;             // the world height it lies at, just over the floor
    float opacity = 0.0f;            // its alpha under an instance resting on the floor
    float fadeHeight = 1.0f;         // the height at which it has faded out
    float halfSize = 0.0f;           // its half size under a resting instance
    float halfSizePerHeight = 0.0f;  // added to halfSize for each unit of height
    Vector3 drift;                   // the floor direction it is pushed in, away from the light
    float driftPerSize = 0.0f;       // how far, in edges of a resting instance
    float driftPerHeight = 0.0f;     // and more for each unit of height
};

struct MaterialTable {
    // Drawn in this order: the solid meshes before "Box" and "Plane", the overlays after the floor decals.
    std::vector<MaterialMesh> meshes;
    // Every texture a whole mip chain (MipChain), power-of-two sides, sampled mipmapped and repeating.
    std::vector<std::pair<std::string, std::vector<Image>>> textures;
    ContactShadowStyle shadows;
    // The particle bursts by the names ParticleEmitter::look gives them.
    BurstLooks bursts;

    // Adds `image` under `name` with its mip chain.
    void AddTexture(std::string name, Image image);
};

// Makes a game's look (pure CPU work: it may run on a worker thread); an empty function is an empty look.
using LookMaker = std::function<MaterialTable()>;

}  // namespace engine::render
