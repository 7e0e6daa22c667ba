// Frames drawn offscreen, where nothing presents them, must not pile up in the driver: a screenshot run draws
// thousands of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/UiPass.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/engine/render/UiTestScreen.h"

// Present only in sanitised builds: the bytes the program holds, not counting what the sanitiser keeps back
// from reuse after a free (up to 256 MB), which would swamp the resident size.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

using engine::render::GlProfile;
using engine::render::GlRenderer;
using engine::render::Renderer;
using engine::render::UiPass;

namespace {

std::size_t HeldBytes() {
    if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(OffscreenMemoryTest, HundredsOfUnpresentedFramesHoldNoMoreMemoryThanTheFirstFew) {
    OffscreenGl gl(GlProfile::Gl33Core, 90, 160);
    ASSERT_TRUE(gl.Ok());
    engine::Engine engine;
    auto made = GlRenderer::Create({GlProfile::Gl33Core, 4});
    ASSERT_NE(made, nullptr);
    Renderer& renderer = Renderer::Install(engine, std::move(made));
    renderer.AddPass(std::make_unique<UiPass>(UiPass::Options{}));
    UiTestScreen::Build(engine.GetWorld());

    // The first frames make the driver's caches and the glyph page; after them a frame needs nothing new.
    for (int frame = 0; frame < 20; ++frame) engine.Step(1.0 / 60.0);
    const std::size_t settled = HeldBytes();
    std::size_t most = settled;
    for (int frame = 0; frame < 300; ++frame) {
        engine.Step(1.0 / 60.0);
        most = std::max(most, HeldBytes());
    }
    // Queued frames cost about 240 KB each here: 300 of them would hold tens of megabytes.
    EXPECT_LT(most - settled, std::size_t{16} << 20) << "grew by " << ((most - settled) >> 10) << " KB";
}

}  // namespace
