// The renderer draws whatever look it is given: a look of its own here, not the game's, with a glossy mesh
// that casts contact shadows, a matte one that does not, and an overlay mesh. What each adds to a frame
// shows in the draw calls and the instance count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CubeMesh.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/OffscreenGl.h"

namespace {

using engine::Vector3;
using engine::render::CubeMesh;
using engine::render::FrameStats;
using engine::render::GlProfile;
using engine::render::GlRenderer;
using engine::render::Image;
using engine::render::MaterialMesh;
using engine::render::MaterialTable;
using engine::render::MeshShading;
using engine::render::Renderer;

// Sets every byte to 200, alpha included. The tests count draws and never look at the pixels, so
// only the size matters. The cast keeps the product in size_t.
Image Flat(int side) {
    Image image;
    image.width = image.height = side;
    image.rgba.assign(static_cast<std::size_t>(side) * side * 4, 200);
    return image;
}

// "Pillar" and "Post" are two names for one mesh, which lets the first case expect them in one
// draw. The last value of each mesh says whether it casts a contact shadow, and the shadow
// settings name one of the textures added here.
MaterialTable TestLook() {
    MaterialTable look;
    look.meshes.push_back(MaterialMesh{{"Pillar", "Post"}, CubeMesh::RoundedCube(0.2f, 1), MeshShading::Glossy, true});
    look.meshes.push_back(MaterialMesh{{"Slab"}, CubeMesh::Box(), MeshShading::Matte, false});
    look.meshes.push_back(MaterialMesh{{"Coat"}, CubeMesh::RoundedCube(0.2f, 1), MeshShading::Overlay, false});
    look.AddTexture("Stripes", Flat(8));
    look.AddTexture("Blob", Flat(4));
    look.shadows.texture = "Blob";
    look.shadows.opacity = 0.5f;
    look.shadows.fadeHeight = 2.0f;
    look.shadows.halfSize = 0.7f;
    return look;
}

void Place(const char* mesh, const char* texture, float x) {
    engine::SceneObject* object = engine::CreateObject(mesh);
    object->GetTransform().SetPosition({x, 0.5f, 2.0f});
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetTexture(texture);
    renderer->SetColor(engine::Color::FromBytes(120, 160, 220));
}

struct Placed {
    const char* mesh;
    const char* texture;
};

// The instance count is the frame's total, while the draw calls are those added to a frame of the
// same scene with nothing placed.
struct Case {
    const char* what;
    std::vector<Placed> placed;
    int solidInstances;
    int addedDrawCalls;
};

// In the mixed case the pillar and the two slabs take a draw each and the one caster adds a shadow
// draw, making three. Among the overlays the two striped coats share a draw, and the one whose
// texture the look does not have still gets its own, making two.
TEST(LookTest, EachMeshIsDrawnAsItsShadingSaysWithShadowsOnlyUnderCasters) {
    const Case cases[] = {
        {"glossy casters, by both names: one draw and one shadow draw",
         {{"Pillar", ""}, {"Post", ""}, {"Pillar", ""}},
         3,
         2},
        {"matte non-casters: one draw, no shadows", {{"Slab", ""}, {"Slab", ""}}, 2, 1},
        {"both: a draw each, one shadow draw", {{"Pillar", ""}, {"Slab", ""}, {"Slab", ""}}, 3, 3},
        {"overlays: one draw per texture, not counted as solid, casting nothing",
         {{"Coat", "Stripes"}, {"Coat", "Stripes"}, {"Coat", "Missing"}},
         0,
         2},
    };
    // One context serves all cases and is declared outside the loop, so it outlives each case's
    // engine and renderer.
    OffscreenGl gl(GlProfile::Gl33Core, 180, 320);
    ASSERT_TRUE(gl.Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine engine;
        GlRenderer::Options options;
        options.look = TestLook;
        auto made = GlRenderer::Create(options);
        ASSERT_NE(made, nullptr);
        Renderer& renderer = Renderer::Install(engine, std::move(made));
        engine::SceneObject* camera = engine::CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        // From here, tilted 30 degrees down, the view's centre passes y 5 - 8 x tan 30 = 0.38 at z
        // 2, close to where the meshes stand.
        camera->GetTransform().SetPosition({0.0f, 5.0f, -6.0f});
        camera->GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        camera->AddComponent<engine::Camera>();
        engine.Step(1.0 / 60.0);
        // What the renderer draws without any mesh is measured here and subtracted below.
        const FrameStats empty = renderer.LastFrameStats();

        float x = -1.5f;
        // x grows before it is used, so the meshes stand at -0.3, 0.9 and 2.1.
        for (const Placed& p : c.placed) Place(p.mesh, p.texture, x += 1.2f);
        engine.Step(1.0 / 60.0);
        const FrameStats drawn = renderer.LastFrameStats();
        EXPECT_EQ(drawn.cubes, c.solidInstances);
        EXPECT_EQ(drawn.drawCalls - empty.drawCalls, c.addedDrawCalls);
    }
}

}  // namespace
