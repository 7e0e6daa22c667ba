// The UI test screen (tests/engine/render/UiTestScreen.h) drawn by the UI pass through both rendering paths
// (OpenGL 3.3 core, GLES 3.0 on Mesa's llvmpipe) and compared with the stored image of that path, and the
// number of draw calls it takes. TARVELO_UPDATE_GOLDENS=1 writes the images anew (look at them before
// committing).
//
// Tolerance, as for the arena: a channel may differ by at most 2 levels, at no more than 0.5 % of the pixels.
// llvmpipe compiles shaders for the CPU it runs on, so glyph and rounded edges may round a level or two apart;
// a moved, recoloured or missing element changes thousands of pixels by far more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/StartupAssets.h"
#include "engine/render/UiPass.h"
#include "game/look/ArenaLook.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/engine/render/UiTestScreen.h"

using engine::render::GlProfile;
using engine::render::GlRenderer;
using engine::render::Image;
using engine::render::PngFile;
using engine::render::Renderer;
using engine::render::StartupAssets;
using engine::render::UiPass;

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kMaxChannelDifference = 2;
constexpr double kMaxDifferingShare = 0.005;

class UiScreenshotTest : public ::testing::TestWithParam<GlProfile> {
protected:
    // As the game starts: the icon page and the arena's textures are made on worker threads while the window
    // opens, and handed over.
    void SetUp() override {
        const auto assets = StartupAssets::Begin(UiPass::DefaultAssetsFolder(), game::look::ArenaLook::Make);
        gl = std::make_unique<OffscreenGl>(GetParam(), kWidth, kHeight);
        ASSERT_TRUE(gl->Ok());
        engine = std::make_unique<engine::Engine>();
        GlRenderer::Options options;
        options.profile = GetParam();
        options.assets = assets;
        auto made = GlRenderer::Create(options);
        ASSERT_NE(made, nullptr);
        renderer = &Renderer::Install(*engine, std::move(made));
        UiPass::Options uiOptions;
        uiOptions.assets = assets;
        auto pass = std::make_unique<UiPass>(uiOptions);
        ui = pass.get();
        renderer->AddPass(std::move(pass));
    }
    void TearDown() override {
        engine.reset();
        gl.reset();
    }

    std::unique_ptr<OffscreenGl> gl;
    std::unique_ptr<engine::Engine> engine;
    Renderer* renderer = nullptr;
    UiPass* ui = nullptr;
};

TEST_P(UiScreenshotTest, TestScreenMatchesItsStoredImageInThreeDraws) {
    UiTestScreen::Build(engine->GetWorld());
    engine->Step(1.0 / 60.0);
    // The main canvas, the clipped rows of its scroll view, the canvas sorted above it.
    EXPECT_EQ(ui->LastDrawCalls(), 3);
    EXPECT_GT(ui->LastGraphics(), 30);

    const Image shot = renderer->ReadPixels();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    const std::string file = "ui_screen_" + OffscreenGl::ProfileName(GetParam()) + ".png";
    const std::string golden = std::string(TARVELO_RENDER_GOLDEN_DIR) + "/" + file;
    if (std::getenv("TARVELO_UPDATE_GOLDENS") != nullptr) {
        ASSERT_TRUE(PngFile::Write(golden, shot));
        GTEST_SKIP() << "wrote " << golden;
    }
    const Image expected = PngFile::Read(golden);
    ASSERT_FALSE(expected.Empty()) << "no stored image " << golden << " (TARVELO_UPDATE_GOLDENS=1 writes it)";
    ASSERT_EQ(expected.width, shot.width);
    ASSERT_EQ(expected.height, shot.height);
    int differing = 0, largest = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(shot.rgba[i + c]) - int(expected.rgba[i + c])));
        largest = std::max(largest, worst);
        if (worst > kMaxChannelDifference) ++differing;
    }
    const std::string actual = std::string(::testing::TempDir()) + "/" + file;
    if (differing > kMaxDifferingShare * kWidth * kHeight) PngFile::Write(actual, shot);
    EXPECT_LE(differing, kMaxDifferingShare * kWidth * kHeight)
        << differing << " pixels differ, by up to " << largest << " levels; this frame is in " << actual;
}

// Without the baked pages the screen still draws, in the same draws: icons and flags as plain rectangles.
TEST_P(UiScreenshotTest, MissingPagesAreLoggedAndDrawPlainRectangles) {
    engine::LogCapture capture;
    auto pass = std::make_unique<UiPass>(UiPass::Options{"/nonexistent"});
    UiPass* bare = pass.get();
    renderer->AddPass(std::move(pass));
    UiTestScreen::Build(engine->GetWorld());
    engine->Step(1.0 / 60.0);
    EXPECT_EQ(bare->LastDrawCalls(), 3);
    int missing = 0;
    for (const auto& line : capture.Lines()) missing += line.text.find("/nonexistent/Ui/") != std::string::npos;
    EXPECT_EQ(missing, 2);  // the icon page and the flag manifest
}

INSTANTIATE_TEST_SUITE_P(Paths, UiScreenshotTest, ::testing::Values(GlProfile::Gl33Core, GlProfile::Gles30),
                         [](const ::testing::TestParamInfo<GlProfile>& param) {
                             return OffscreenGl::ProfileName(param.param);
                         });

}  // namespace
