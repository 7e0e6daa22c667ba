// The arena's look holds everything the game scene names: a mesh, texture or burst the look lacks would be
// drawn as a plain box, a soft rectangle or nothing at all, and no other test would notice the picture change.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "game/look/ArenaLook.h"
#include "game/scenes/Prefabs.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using engine::render::MaterialTable;
using engine::render::MeshShading;

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

struct SceneNames {
    std::set<std::string> meshes;
    std::set<std::string> textures;
    std::set<std::string> bursts;
};

// Every mesh, texture and burst name under the world's roots, inactive objects (the hidden booster parts) included.
SceneNames NamesIn(engine::World& world) {
    SceneNames names;
    for (engine::SceneObject* root : world.RootObjects()) {
        std::vector<engine::MeshRenderer*> meshes;
        root->GetComponentsInChildren(meshes, true);
        for (const engine::MeshRenderer* m : meshes) {
            names.meshes.insert(m->Mesh());
            if (!m->Texture().empty()) names.textures.insert(m->Texture());
        }
        std::vector<engine::SpriteRenderer*> sprites;
        root->GetComponentsInChildren(sprites, true);
        for (const engine::SpriteRenderer* s : sprites) names.textures.insert(s->Sprite());
        std::vector<engine::ParticleEmitter*> emitters;
        root->GetComponentsInChildren(emitters, true);
        for (const engine::ParticleEmitter* e : emitters) names.bursts.insert(e->look);
    }
    return names;
}

TEST(ArenaLookTest, HoldsEveryMeshTextureAndBurstTheGameSceneNames) {
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    // The effects come from the pool only when something happens: one of each is placed in the arena.
    for (const engine::Prefab* effect : {&arena::MatchEffectPrefab(), &arena::ComboEffectPrefab(),
                                         &arena::ImpactEffectPrefab(), &arena::CannonBallExplosePrefab()}) {
        engine::Instantiate(*effect);
    }
    const SceneNames used = NamesIn(game.Harness().GetEngine().GetWorld());
    ASSERT_TRUE(used.meshes.count("RoundedCube")) << "a waiting cube is in the arena";

    const MaterialTable look = look::ArenaLook::Make();
    std::set<std::string> meshes{"Box", "Plane"};  // the renderer's own
    for (const auto& mesh : look.meshes) meshes.insert(mesh.names.begin(), mesh.names.end());
    std::set<std::string> textures;
    for (const auto& [name, levels] : look.textures) textures.insert(name);
    std::set<std::string> bursts;
    for (const auto& [name, burst] : look.bursts) bursts.insert(name);
    for (const std::string& name : used.meshes) EXPECT_TRUE(meshes.count(name)) << "mesh " << name;
    for (const std::string& name : used.textures) EXPECT_TRUE(textures.count(name)) << "texture " << name;
    EXPECT_TRUE(textures.count(look.shadows.texture)) << "the contact shadow's texture";
    EXPECT_EQ(used.bursts.size(), 4u);
    for (const std::string& name : used.bursts) EXPECT_TRUE(bursts.count(name)) << "burst " << name;
}

TEST(ArenaLookTest, TexturesAreWholeMipChainsWithPowerOfTwoSidesAndOnlySolidMeshesCastShadows) {
    const MaterialTable look = look::ArenaLook::Make();
    for (const auto& [name, levels] : look.textures) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(levels.empty());
        EXPECT_TRUE(IsPowerOfTwo(levels.front().width) && IsPowerOfTwo(levels.front().height))
            << "every arena texture is sampled repeating and mipmapped";
        EXPECT_EQ(levels.back().width * levels.back().height, 1) << "the chain runs down to one texel";
    }
    for (const auto& mesh : look.meshes) {
        EXPECT_FALSE(mesh.castsShadow && mesh.shading == MeshShading::Overlay) << mesh.names.front();
    }
}

}  // namespace
}  // namespace game
