// The full arena at 720 x 1280 on an offscreen context (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe): 120
// numbered cubes with a label on every face, a gold and a black booster cube, four particle bursts playing
// over and over, the danger marker, the aim guide and a HUD through the UI pass. Prints milliseconds per frame
// and draw calls per frame beside a bare instanced draw of the same cubes (BareCubeRenderer) in the same run,
// and their ratio, and the time from start-up to the first presented frame.
// Targets: at most 2x the bare draw, at most 40 draw calls a frame, first frame under 400 ms.
//
// A frame is timed from RenderFrame to the end of glFinish, so the rasteriser's work is counted; the engine
// step that animates the bursts runs outside the timing. Both renderers draw the same world on the same
// context, alternating frame by frame.
//
// The first frame waits for the software rasteriser to compile native code for every shader and draw state.
// Mesa keeps that code in its shader cache on disk, so every start after the first on a machine finds it
// there; --first-start turns the cache off and measures the start right after an install or a driver update.
// Usage: bench_render_frame [--gles] [--msaa SAMPLES (forces multisampling, software rasterisers too)] [--frames N]
//                           [--first-start]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/BareCubeRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StartupAssets.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/look/ArenaLook.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using Clock = std::chrono::steady_clock;
namespace ui = engine::ui;
namespace render = engine::render;

namespace {

constexpr int kCubes = 120;
constexpr float kLabel = 0.505f;

// Restarts its burst whenever it is spent, so effects run in every measured frame.
class LoopingBurst : public engine::Component {
public:
    void Update() override {
        auto* emitter = GetSceneObject().GetComponent<engine::ParticleEmitter>();
        if (emitter != nullptr && !emitter->Playing()) emitter->Restart();
    }
};

void Box(Vector3 centre, Vector3 size, Color color) {
    SceneObject* box = engine::CreateObject("Box");
    box->GetTransform().SetPosition(centre);
    auto* renderer = box->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("Box");
    renderer->SetSize(size);
    renderer->SetColor(color);
}

SceneObject* Cube(Vector3 position, float yaw, const std::string& text, Color color) {
    static const struct {
        Vector3 position;
        Vector3 euler;
    } faces[] = {
        {{0, 0, -kLabel}, {0, 0, 0}}, {{0, 0, kLabel}, {0, 180, 0}}, {{-kLabel, 0, 0}, {0, 90, 0}},
        {{kLabel, 0, 0}, {0, 270, 0}}, {{0, kLabel, 0}, {90, 0, 0}}, {{0, -kLabel, 0}, {270, 0, 0}},
    };
    SceneObject* cube = engine::CreateObject("Block");
    cube->GetTransform().SetPosition(position);
    cube->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto* body = cube->AddComponent<engine::MeshRenderer>();
    body->SetMesh("RoundedCube");
    body->SetColor(color);
    for (const auto& face : faces) {
        SceneObject* label = engine::CreateObject("Label", cube);
        label->GetTransform().SetLocalPosition(face.position);
        label->GetTransform().SetLocalEulerAngles(face.euler);
        label->AddComponent<engine::TextLabel3D>()->SetText(text);
    }
    return cube;
}

void Shell(SceneObject* cube, const char* texture, Color color) {
    SceneObject* shell = engine::CreateObject(texture, cube);
    shell->GetTransform().SetLocalScale({1.02f, 1.02f, 1.02f});
    auto* renderer = shell->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("CubeShell");
    renderer->SetTexture(texture);
    renderer->SetColor(color);
}

void Sprite(const char* name, Vector3 position, Vector3 scale, Color color, float repeatLength = 0.0f) {
    SceneObject* object = engine::CreateObject(name);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(name);
    sprite->SetColor(color);
    sprite->SetRepeatLength(repeatLength);
}

void Burst(const char* look, Vector3 position, float duration) {
    SceneObject* object = engine::CreateObject(look);
    object->GetTransform().SetPosition(position);
    auto* emitter = object->AddComponent<engine::ParticleEmitter>();
    emitter->look = look;
    emitter->duration = duration;
    emitter->color = Color::FromBytes(122, 111, 240);
    object->AddComponent<LoopingBurst>();
}

SceneObject* UiObject(engine::World& world, const char* name, SceneObject* parent, Vector2 position, Vector2 size) {
    SceneObject* o = ui::CreateUIObject(world, name, parent);
    auto* rt = ui::RectTransform::Of(*o);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return o;
}

void Label(SceneObject* o, const char* text, int size, Color color) {
    auto* t = o->AddComponent<ui::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
}

void Button(engine::World& world, SceneObject* canvas, const char* name, Vector2 at, Vector2 size, Color color,
            const char* caption) {
    SceneObject* button = UiObject(world, name, canvas, at, size);
    auto* image = button->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetSprite("Panel");
    auto* shadow = button->AddComponent<ui::Shadow>();
    shadow->SetEffectDistance({0.0f, -10.0f});
    shadow->SetEffectColor({0.0f, 0.0f, 0.0f, 0.35f});
    Label(UiObject(world, "Caption", button, {}, size), caption, 56, Color::White());
}

// The in-game HUD on the 1080 x 1920 reference canvas: score, best, coins, pause and the two boosters.
void Hud(engine::World& world) {
    SceneObject* canvas = ui::CreateUIObject(world, "Hud");
    canvas->AddComponent<ui::Canvas>();
    Label(UiObject(world, "Score", canvas, {0.0f, 760.0f}, {700.0f, 160.0f}), "12480", 140, Color::White());
    Label(UiObject(world, "Best", canvas, {0.0f, 650.0f}, {700.0f, 80.0f}), "BEST: 65536", 60,
          Color::FromBytes(255, 230, 150));
    Button(world, canvas, "Pause", {-440.0f, 820.0f}, {140.0f, 140.0f}, Color::FromBytes(60, 70, 110), "II");
    Button(world, canvas, "Coins", {380.0f, 820.0f}, {260.0f, 110.0f}, Color::FromBytes(60, 70, 110), "1250");
    Button(world, canvas, "Boom", {-300.0f, -820.0f}, {220.0f, 180.0f}, Color::FromBytes(40, 40, 52), "BOOM");
    Button(world, canvas, "Rainbow", {300.0f, -820.0f}, {220.0f, 180.0f}, Color::FromBytes(190, 90, 220), "x2");
}

void BuildArena(engine::World& world) {
    const Color wall = Color::FromBytes(205, 199, 214);
    Box({0.0f, -0.5f, 2.0f}, {6.2f, 1.0f, 15.0f}, Color::FromBytes(236, 232, 226));
    Box({-2.85f, 1.0f, 2.0f}, {0.5f, 2.0f, 15.0f}, wall);
    Box({2.85f, 1.0f, 2.0f}, {0.5f, 2.0f, 15.0f}, wall);
    Box({0.0f, 1.5f, 9.25f}, {6.2f, 3.0f, 0.5f}, wall);
    Box({0.0f, 0.3f, -5.25f}, {6.2f, 0.6f, 0.5f}, wall);

    SceneObject* cameraObject = engine::CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0.0f, 7.0f, -10.5f});
    cameraObject->GetTransform().SetEulerAngles({27.0f, 0.0f, 0.0f});
    cameraObject->AddComponent<engine::Camera>();

    Sprite("Warning", {0.0f, 0.02f, -3.0f}, {5.2f, 1.0f, 3.0f}, {0.95f, 0.16f, 0.16f, 0.75f});
    Sprite("Director", {0.0f, 0.01f, 3.0f}, {1.0f, 1.0f, 12.0f}, {1.0f, 1.0f, 1.0f, 0.5f}, 0.5f);

    static const Color palette[] = {
        Color::FromBytes(242, 95, 92),  Color::FromBytes(255, 181, 71), Color::FromBytes(249, 224, 92),
        Color::FromBytes(123, 211, 137), Color::FromBytes(63, 182, 178), Color::FromBytes(74, 144, 226),
        Color::FromBytes(122, 111, 240), Color::FromBytes(184, 107, 224), Color::FromBytes(238, 111, 176),
    };
    static const char* values[] = {"2", "4", "8", "16", "32", "64", "128", "256", "512", "1024", "2048", "16K"};
    // A pile of three layers from the far wall back towards the launch line: 5 across, 8 deep.
    for (int i = 0; i < kCubes; ++i) {
        const int layer = i / 40;
        const int row = (i % 40) / 5;
        const int column = i % 5;
        const Vector3 at{-2.1f + column * 1.05f, 0.5f + layer * 1.0f, 8.4f - row * 1.05f - layer * 0.5f};
        SceneObject* cube = Cube(at, static_cast<float>((i * 37) % 24 - 12), values[i % 12], palette[i % 9]);
        if (i == 3) Shell(cube, "Rainbow", Color::White());
        if (i == 9) Shell(cube, "Boom", Color::FromBytes(30, 30, 36));
    }
    Burst("Match", {-1.0f, 1.5f, 3.0f}, 0.7f);
    Burst("Combo", {0.5f, 2.5f, 5.0f}, 1.3f);
    Burst("Impact", {1.2f, 0.8f, 0.5f}, 0.6f);
    Burst("Explosion", {-1.5f, 1.0f, 0.0f}, 0.8f);
    Hud(world);
}

struct Timing {
    std::vector<double> frames;  // milliseconds
    double Median() {
        std::sort(frames.begin(), frames.end());
        return frames.empty() ? 0.0 : frames[frames.size() / 2];
    }
    double Mean() const {
        double sum = 0.0;
        for (double t : frames) sum += t;
        return frames.empty() ? 0.0 : sum / static_cast<double>(frames.size());
    }
};

// One timed frame: RenderFrame until the rasteriser is done, then the swap (not timed).
double TimedFrame(engine::SdlPlatform& platform, render::Renderer& renderer, engine::World& world) {
    const auto t0 = Clock::now();
    renderer.RenderFrame(world, engine::Camera::Main());
    render::GlDevice::Finish();
    const auto t1 = Clock::now();
    platform.SwapWindow();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    bool gles = false;
    int frames = 300;
    int msaa = -1;  // the game's setting
    bool firstStart = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gles") == 0) {
            gles = true;
        } else if (std::strcmp(argv[i], "--first-start") == 0) {
            firstStart = true;
        } else if (std::strcmp(argv[i], "--msaa") == 0 && i + 1 < argc) {
            msaa = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(10, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench_render_frame [--gles] [--msaa SAMPLES] [--frames N] [--first-start]\n");
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (firstStart) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // As the game starts: the renderer's textures and meshes are made while the window opens.
    const auto assets =
        render::StartupAssets::Begin(render::UiPass::DefaultAssetsFolder(), &game::look::ArenaLook::Make);
    engine::SdlPlatform::Options options;
    options.vsync = false;
    options.api = gles ? engine::SdlPlatform::GraphicsApi::OpenGlEs30 : engine::SdlPlatform::GraphicsApi::OpenGl33Core;
    auto platform = engine::SdlPlatform::Create(options);
    if (!platform) {
        std::fprintf(stderr, "bench_render_frame: no GL context (see the log)\n");
        return 1;
    }
    const render::GlProfile profile = gles ? render::GlProfile::Gles30 : render::GlProfile::Gl33Core;
    auto since = [started] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };
    const double windowMs = since();

    engine::Engine engine;
    render::GlRenderer::Options rendererOptions;
    rendererOptions.profile = profile;
    rendererOptions.assets = assets;
    if (msaa >= 0) {
        rendererOptions.msaaSamples = msaa;
        rendererOptions.multisampleInSoftware = true;
    }
    std::unique_ptr<render::GlRenderer> full = render::GlRenderer::Create(rendererOptions);
    if (!full) return 1;
    const double rendererMs = since();
    render::UiPass::Options uiOptions;
    uiOptions.assets = assets;
    full->AddPass(std::make_unique<render::UiPass>(uiOptions));
    const double uiMs = since();
    BuildArena(engine.GetWorld());
    engine.Step(1.0 / 60.0);
    const double sceneMs = since();
    TimedFrame(*platform, *full, engine.GetWorld());
    const double firstFrameMs = since();
    std::unique_ptr<render::BareCubeRenderer> bare =
        render::BareCubeRenderer::Create(profile, game::look::ArenaLook::Make());
    if (!bare) return 1;

    // The two draws alternate frame by frame over the same world, so a busy machine slows both alike. The
    // first frames warm caches and are not counted.
    Timing fullTiming;
    Timing bareTiming;
    double cpuMs = 0.0;
    for (int i = 0; i < frames + 20; ++i) {
        platform->PollEvents(engine);
        engine.Step(1.0 / 60.0);
        const double fullMs = TimedFrame(*platform, *full, engine.GetWorld());
        const double bareMs = TimedFrame(*platform, *bare, engine.GetWorld());
        if (i < 20) continue;
        fullTiming.frames.push_back(fullMs);
        bareTiming.frames.push_back(bareMs);
        cpuMs += full->LastFrameStats().cpuMilliseconds;
    }
    const render::FrameStats fullStats = full->LastFrameStats();
    const render::FrameStats bareStats = bare->LastFrameStats();
    const double fullMedian = fullTiming.Median();
    const double bareMedian = bareTiming.Median();
    const double ratio = fullMedian / bareMedian;
    const std::string sampling = msaa >= 0 ? std::to_string(msaa) + "x multisampling forced" : "the game's multisampling";
    std::printf("render_frame (%s, 720x1280, %d cubes, %s, %d frames)\n", gles ? "GLES 3.0" : "OpenGL 3.3 core",
                fullStats.cubes, sampling.c_str(), frames);
    std::printf("  full frame:  %7.2f ms median, %7.2f ms mean (%.2f ms of it submitting), %d draw calls\n",
                fullMedian, fullTiming.Mean(), cpuMs / frames, fullStats.drawCalls);
    std::printf("  bare cubes:  %7.2f ms median, %7.2f ms mean, %d draw call\n", bareMedian, bareTiming.Mean(),
                bareStats.drawCalls);
    std::printf("  ratio full / bare: %.2fx (target <= 2x)\n", ratio);
    std::printf("  draw calls: %d (target <= 40)\n", fullStats.drawCalls);
    std::printf("  first frame presented %.0f ms after start (target < 400 ms; %s): window and context %.0f ms, "
                "renderer %.0f ms, UI pass %.0f ms, scene %.0f ms, first frame %.0f ms\n",
                firstFrameMs, firstStart ? "first start, shader cache off" : "shader cache as the system has it",
                windowMs, rendererMs - windowMs, uiMs - rendererMs, sceneMs - uiMs, firstFrameMs - sceneMs);
    return 0;
}
