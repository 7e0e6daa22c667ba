/*
 * Prepares meshes, textures and the icon page on worker threads and hands each result over once.
 * Begin starts one task per part and keeps its inputs; the Take functions wait for the task's
 * result, or do the same work on the calling thread when there is no result left to take.
 */
#include "engine/render/StartupAssets.h"

#include "engine/render/MipChain.h"
#include "engine/render/ProceduralTextures.h"

namespace engine::render {

ArenaAssets ArenaAssets::Make(const LookMaker& makeLook) {
    ArenaAssets assets;
    if (makeLook) assets.look = makeLook();
    assets.box = CubeMesh::Box();
    assets.plane = CubeMesh::Plane();
    assets.textures.emplace_back("SoftRect", MipChain(ProceduralTextures::SoftRect()));
    // Already a full set of levels, so it does not go through MipChain.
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

std::shared_ptr<StartupAssets> StartupAssets::Begin(std::string assetsFolder, LookMaker makeLook) {
    auto assets = std::make_shared<StartupAssets>();
    assets->mAssetsFolder = std::move(assetsFolder);
    assets->mMakeLook = std::move(makeLook);
    // std::launch::async forces a thread; the default policy could put the work off until get. The
    // task receives its own copy of the function, and the member stays for a later take.
    assets->mArena = std::async(std::launch::async, &ArenaAssets::Make, assets->mMakeLook);
    assets->mIconPage = std::async(std::launch::async, &UiIconPage::Load, assets->mAssetsFolder);
    return assets;
}

// get blocks until the worker ends, rethrows an exception it threw, and leaves the future invalid,
// which is what sends a second call to Make.
ArenaAssets StartupAssets::TakeArena() { return mArena.valid() ? mArena.get() : ArenaAssets::Make(mMakeLook); }

UiIconPage StartupAssets::TakeIconPage() {
    return mIconPage.valid() ? mIconPage.get() : UiIconPage::Load(mAssetsFolder);
}

}  // namespace engine::render
