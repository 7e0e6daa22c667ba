#pragma once
// What the renderer makes on the CPU before its first frame: the arena's meshes and textures with their mip
// chains (the game's look, from the function it gives, and the renderer's own), and the UI's icon page read
// from its PNG with its mip chain (about 25 ms in all on a desktop). StartupAssets::Begin makes them on two
// worker threads while the main thread opens the window and the GL context, which take longer;
// GlRenderer::Create and UiPass::Initialize take their part from it (waiting for a worker that is not done
// yet). Without it, each makes its own part on the main thread.
//
// The workers touch no GL and no engine state (they may log); only their results cross to the main thread,
// so the look's function must be pure CPU work too.
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/CubeMesh.h"
#include "engine/render/Image.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/UiSpriteAtlas.h"

namespace engine::render {

// The arena's meshes and textures: the look's, and the renderer's own (every texture a whole mip chain,
// sampled repeating).
struct ArenaAssets {
    MaterialTable look;
    MeshData box;
    MeshData plane;
    std::vector<std::pair<std::string, std::vector<Image>>> textures;

    static ArenaAssets Make(const LookMaker& makeLook);
};

// The UI's icon page (assets/Ui/icons.png and its manifest) and its mip chain; no levels when the page is
// missing or unreadable (logged).
struct UiIconPage {
    UiSpriteAtlas atlas;
    std::vector<Image> levels;

    static UiIconPage Load(const std::string& assetsFolder);
};

class StartupAssets {
public:
    // Starts both workers; the UI's page comes from `assetsFolder` (see UiPass::Options), the arena's look
    // from `makeLook`, called on a worker.
    static std::shared_ptr<StartupAssets> Begin(std::string assetsFolder, LookMaker makeLook);

    const std::string& AssetsFolder() const { return mAssetsFolder; }
    // Each part once; a second take makes it anew on the calling thread.
    ArenaAssets TakeArena();
    UiIconPage TakeIconPage();

private:
    std::string mAssetsFolder;
    LookMaker mMakeLook;
    std::future<ArenaAssets> mArena;
    std::future<UiIconPage> mIconPage;
};

}  // namespace engine::render
