// The arena drawn offscreen through both rendering paths (OpenGL 3.3 core, GLES 3.0 on Mesa's llvmpipe) and
// compared with the stored image of that path; each path also with the arena's programs linked whole, as on a
// context without separate shader objects, against the same image. Set TARVELO_UPDATE_GOLDENS=1 to write the
// images anew (and look at them before committing).
//
// Tolerance: a channel may differ by at most 2 levels, at no more than 0.5 % of the pixels. llvmpipe compiles
// shaders for the CPU it runs on; with or without FMA and with other vector widths, a few edge and glyph pixels
// round differently by a level or two. Anything that moves, recolours or drops geometry changes thousands of
// pixels by far more and fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "game/look/ArenaLook.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/engine/render/TestArena.h"

using engine::render::GlProfile;
using engine::render::GlRenderer;
using engine::render::Image;
using engine::render::PngFile;
using engine::render::Renderer;

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
using imagecompare::kMaxDifferingShare;

// The path, and whether the arena's programs share their vertex stage.
using Path = std::tuple<GlProfile, bool>;

class ScreenshotTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        const auto [profile, separateStages] = GetParam();
        gl = std::make_unique<OffscreenGl>(profile, kWidth, kHeight);
        ASSERT_TRUE(gl->Ok());
        engine = std::make_unique<engine::Engine>();
        GlRenderer::Options options;
        options.look = game::look::ArenaLook::Make;
        options.profile = profile;
        options.separateStages = separateStages;
        auto made = GlRenderer::Create(options);
        ASSERT_NE(made, nullptr);
        renderer = &Renderer::Install(*engine, std::move(made));
    }
    void TearDown() override {
        engine.reset();
        gl.reset();
    }

    void ExpectMatchesGolden(const std::string& name) {
        const Image shot = renderer->ReadPixels();
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        const std::string file = name + "_" + OffscreenGl::ProfileName(std::get<0>(GetParam())) + ".png";
        const std::string golden = std::string(TARVELO_RENDER_GOLDEN_DIR) + "/" + file;
        if (std::getenv("TARVELO_UPDATE_GOLDENS") != nullptr) {
            ASSERT_TRUE(PngFile::Write(golden, shot));
            GTEST_SKIP() << "wrote " << golden;
        }
        const Image expected = PngFile::Read(golden);
        ASSERT_FALSE(expected.Empty()) << "no stored image " << golden << " (TARVELO_UPDATE_GOLDENS=1 writes it)";
        ASSERT_EQ(expected.width, shot.width);
        ASSERT_EQ(expected.height, shot.height);
        const imagecompare::Difference d = imagecompare::Compare(shot, expected);
        const std::string actual = std::string(::testing::TempDir()) + "/" + file;
        if (d.differing > kMaxDifferingShare * kWidth * kHeight) PngFile::Write(actual, shot);
        EXPECT_LE(d.differing, kMaxDifferingShare * kWidth * kHeight)
            << d.differing << " pixels differ, by up to " << d.largest << " levels; this frame is in " << actual;
    }

    std::unique_ptr<OffscreenGl> gl;
    std::unique_ptr<engine::Engine> engine;
    Renderer* renderer = nullptr;
};

TEST_P(ScreenshotTest, ArenaWithBoosterCubesRedMarkerAndBursts) {
    TestArena::Build();
    // A fifth of a second: the merge burst is spreading and the explosion is at its brightest.
    for (int i = 0; i < 12; ++i) engine->Step(1.0 / 60.0);
    ExpectMatchesGolden("arena");
}

std::string PathName(const ::testing::TestParamInfo<Path>& path) {
    return OffscreenGl::ProfileName(std::get<0>(path.param)) + (std::get<1>(path.param) ? "" : "LinkedStages");
}

INSTANTIATE_TEST_SUITE_P(Paths, ScreenshotTest,
                         ::testing::Combine(::testing::Values(GlProfile::Gl33Core, GlProfile::Gles30),
                                            ::testing::Bool()),
                         PathName);

}  // namespace
