#include "game/look/ArenaLook.h"

#include "engine/render/CubeMesh.h"
#include "game/look/ArenaBursts.h"
#include "game/look/ArenaTextures.h"

namespace game::look {

using engine::render::MaterialMesh;
using engine::render::MaterialTable;
using engine::render::MeshShading;

MaterialTable ArenaLook::Make() {
    MaterialTable look;
    // Soft enough to catch the light along every edge, sharp enough to read as a cube at the far wall.
    const engine::render::MeshData body = engine::render::CubeMesh::RoundedCube(0.09f, 3);
    look.meshes.push_back(MaterialMesh{{"Cube", "RoundedCube"}, body, MeshShading::Glossy, true});
    look.meshes.push_back(MaterialMesh{{"CubeShell"}, body, MeshShading::Overlay, false});

    look.AddTexture("Rainbow", ArenaTextures::Rainbow());
    look.AddTexture("Boom", ArenaTextures::Boom());
    look.AddTexture("Warning", ArenaTextures::Warning());
    look.AddTexture("Director", ArenaTextures::Director());
    look.AddTexture("Shadow", ArenaTextures::Shadow());

    engine::render::ContactShadowStyle& shadows = look.shadows;
    shadows.texture = "Shadow";
    shadows.floorY = 0.004f;  // just over the floor's top
    shadows.opacity = 0.5f;
    shadows.fadeHeight = 3.0f;
    shadows.halfSize = 0.8f;  // wider than the cube's half edge: the falloff shows around it
    shadows.halfSizePerHeight = 0.25f;
    // Away from the light (above, left, behind the camera), more the higher the cube.
    shadows.drift = {0.6f, 0.0f, 0.5f};
    shadows.driftPerSize = 0.15f;
    shadows.driftPerHeight = 0.3f;

    look.bursts = ArenaBursts::All();
    return look;
}

}  // namespace game::look
