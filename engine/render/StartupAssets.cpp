/*
 * Prepares the renderer's first meshes, textures and icon page on background threads. Begin starts
 * one task per part, and each Take function waits for its task's result, or does the work itself
 * if there is none left to collect.
 */
#include "engine/render/StartupAssets.h"

#include "engine/render/MipChain.h"
#include "engine/render/ProceduralTextures.h"

namespace engine::render {

ArenaAssets ArenaAssets::Make() {
    ArenaAssets assets;
    assets.numberedCube = CubeMesh::NumberedCube();
    assets.box = CubeMesh::Box();
    assets.plane = CubeMesh::Plane();
    for (auto& [name, image] : std::vector<std::pair<const char*, Image>>{
             {"Rainbow", ProceduralTextures::Rainbow()},
             {"Boom", ProceduralTextures::Boom()},
             {"Warning", ProceduralTextures::Warning()},
             {"Director", ProceduralTextures::Director()},
             {"Shadow", ProceduralTextures::Shadow()},
             {"SoftRect", ProceduralTextures::SoftRect()},
         }) {
        assets.textures.emplace_back(name, MipChain(std::move(image)));
    }
    // The particle texture supplies its own levels, so it does not go through MipChain.
    assets.textures.emplace_back("Particles", ProceduralTextures::ParticleLevels());
    return assets;
}

UiIconPage UiIconPage::Load(const std::string& assetsFolder) {
    UiIconPage page;
    const std::string ui = assetsFolder + "/Ui/";
    page.atlas = UiSpriteAtlas::Load(ui + "icons.png", ui + "icons.txt");
    if (!page.atlas.Pixels().Empty()) page.levels = MipChain(page.atlas.Pixels());
    return page;
}

std::shared_ptr<StartupAssets> StartupAssets::Begin(std::string assetsFolder) {
    auto assets = std::make_shared<StartupAssets>();
    assets->mAssetsFolder = std::move(assetsFolder);
    // The async policy forces a new thread; the default policy could put the work off until get is
    // called.
    assets->mArena = std::async(std::launch::async, &ArenaAssets::Make);
    assets->mIconPage = std::async(std::launch::async, &UiIconPage::Load, assets->mAssetsFolder);
    return assets;
}

ArenaAssets StartupAssets::TakeArena() {
    // get moves the result out and leaves the future invalid, which is what sends a second call to
    // Make. An exception thrown in the worker is rethrown here.
    return mArena.valid() ? mArena.get() : ArenaAssets::Make();
}

UiIconPage StartupAssets::TakeIconPage() {
    return mIconPage.valid() ? mIconPage.get() : UiIconPage::Load(mAssetsFolder);
}

}  // namespace engine::render
