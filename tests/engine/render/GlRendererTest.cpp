// The GL renderer on an offscreen context: how many draw calls a frame takes, and screenshots written through
// the capture hook.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "game/look/ArenaLook.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/engine/render/TestArena.h"

using engine::render::FrameStats;
using engine::render::GlProfile;
using engine::render::GlRenderer;
using engine::render::Image;
using engine::render::PngFile;
using engine::render::Renderer;

namespace {

// Draws the game's look into a 180 x 320 context. The renderer is moved into Install, and the
// pointer kept here does not own it, so it must not be used once the engine is gone.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = std::make_unique<OffscreenGl>(GlProfile::Gl33Core, 180, 320);
        ASSERT_TRUE(gl->Ok());
        engine = std::make_unique<engine::Engine>();
        GlRenderer::Options options;
        options.look = game::look::ArenaLook::Make;
        auto made = GlRenderer::Create(options);
        ASSERT_NE(made, nullptr);
        renderer = &Renderer::Install(*engine, std::move(made));
    }
    void TearDown() override {
        // The engine goes before the context, so anything it still holds is torn down while GL is
        // available.
        engine.reset();
        gl.reset();
    }

    std::unique_ptr<OffscreenGl> gl;
    std::unique_ptr<engine::Engine> engine;
    Renderer* renderer = nullptr;
};

TEST_F(GlRendererTest, AllPlainCubesAreOneDrawCallHoweverManyThereAre) {
    const TestArena arena = TestArena::Build();
    engine->Step(1.0 / 60.0);
    const FrameStats few = renderer->LastFrameStats();
    EXPECT_EQ(few.cubes, static_cast<int>(arena.cubes.size()) + 2);
    EXPECT_GT(few.labels, 0);
    EXPECT_GT(few.particles, 0);

    // Fills a grid of 11 columns and 10 rows: the last, i = 109, is column 10 of row 9, at x 2.0
    // and y 3.2.
    for (int i = 0; i < 110; ++i) {
        TestArena::AddCube({-2.0f + 0.4f * (i % 11), 0.5f + (i / 11) * 0.3f, 1.0f + (i % 7) * 0.9f}, {0.0f, 7.0f * i, 0.0f},
                           "64", engine::Color::FromBytes(74, 144, 226));
    }
    engine->Step(1.0 / 60.0);
    const FrameStats many = renderer->LastFrameStats();
    EXPECT_EQ(many.cubes, few.cubes + 110);
    // The comparison with the first frame is exact, so even one draw call per added cube or label
    // would fail it.
    EXPECT_EQ(many.drawCalls, few.drawCalls) << "cubes, their shadows and labels are batched";
    // Background, floor and walls, marker, guide, shadows, cubes, two overlay textures, labels, particles.
    EXPECT_LE(many.drawCalls, 11);
    EXPECT_EQ(many.frame, 2);
}

TEST_F(GlRendererTest, CaptureNextFrameWritesThatFrameAsPng) {
    TestArena::Build();
    const std::string path = std::string(::testing::TempDir()) + "/tarvelo-capture.png";
    // A file left by an earlier run could otherwise pass for this capture.
    std::remove(path.c_str());
    // Only places a request; the file is written during the next step.
    renderer->CaptureNextFrame(path);
    engine->Step(1.0 / 60.0);
    const Image written = PngFile::Read(path);
    const Image shown = renderer->ReadPixels();
    ASSERT_EQ(written.width, 180);
    ASSERT_EQ(written.height, 320);
    EXPECT_EQ(written.rgba, shown.rgba);
    // The top row is sky (blue over red), the bottom rows the lane's near wall: rows are top first.
    EXPECT_GT(shown.Pixel(90, 0)[2], shown.Pixel(90, 0)[0]);
    EXPECT_EQ(shown.Pixel(5, 5)[3], 255);

    std::remove(path.c_str());
    // The request was used up by the frame before, so the deleted file must not come back.
    engine->Step(1.0 / 60.0);
    EXPECT_TRUE(PngFile::Read(path).Empty()) << "only the next frame is captured";
}

}  // namespace
