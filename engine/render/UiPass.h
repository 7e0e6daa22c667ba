#pragma once
// The UI over the arena: every engine::ui graphic of the world, back to front (canvases by sort order, trees
// depth first), built into one batch by UiGeometry and drawn through one shader that does plain and rounded
// rectangles (a distance field with anti-aliased or soft edges), icons, flags, raw images and SDF text.
// All of it is one draw call; another starts only where a RawImage's stored texture or a scroll view's clip
// changes. Textures: the icon and flag pages baked by tools/icon-bake (assets/Ui; the flag page is read when
// the first flag is drawn, a one-off cost of about 50-100 ms on llvmpipe), the glyph page (FontAtlas::Default,
// fonts from assets/Fonts or the system), images of UiTextureStore on first use.
//
// Missing pages are logged once and what needs them draws as plain rectangles; missing fonts leave text
// out. Main thread only; made, drawn and destroyed with the renderer's GL context current.
#include <memory>
#include <string>

#include "engine/render/RenderPass.h"

namespace engine::render {

class StartupAssets;

class UiPass final : public RenderPass {
public:
    struct Options {
        // The folder holding Ui/ (icons, flags) and Fonts/; DefaultAssetsFolder() when empty.
        std::string assetsFolder;
        // The icon page read while the window opened (see StartupAssets; its folder is then the one used);
        // read in Initialize when null.
        std::shared_ptr<StartupAssets> assets;
    };

    // The build tree's assets folder, where the build bakes them.
    static std::string DefaultAssetsFolder();

    explicit UiPass(Options options = {});
    ~UiPass() override;

    void Initialize(GlDevice& device) override;
    void Draw(const FrameContext& frame) override;

    // The last Draw: GL draw calls it made and graphics it drew (shadows and shines not counted apart).
    int LastDrawCalls() const;
    int LastGraphics() const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace engine::render
