#pragma once
// What draws a frame: the arena seen from a camera (MeshRenderer, TextLabel3D, SpriteRenderer and
// ParticleEmitter components of active objects), then the passes added to it (the UI). Two kinds:
// GlRenderer (OpenGL 3.3 core / GLES 3.0 on the context current when it is made) and NullRenderer
// (headless runs: draws nothing, counts frames).
//
// Install puts a renderer into the engine as its service and hooks RenderFrame(world, Camera::Main()) into
// the Render phase, so every Engine::Step ends with a drawn frame; the app then presents it (SwapWindow).
// Pixels can be read back only between RenderFrame and the swap: ReadPixels and screenshots taken with
// CaptureNextFrame do exactly that. Main thread only.
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {
class Camera;
class Engine;
class World;
}  // namespace engine

namespace engine::render {

class RenderPass;

struct FrameStats {
    long long frame = 0;       // frames drawn so far, this one included
    int drawCalls = 0;         // GL draw calls in the last frame, passes included
    int cubes = 0;             // instances of the look's solid meshes drawn (one instanced draw per mesh)
    int labels = 0;            // 3D text labels drawn
    int particles = 0;         // particle billboards drawn
    double cpuMilliseconds = 0.0;  // time spent in RenderFrame, GL command submission included
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws one frame at the drawable's size (Screen::Width x Screen::Height). A null camera draws only the
    // background and the passes.
    virtual void RenderFrame(World& world, Camera* camera) = 0;
    // Drawn after the arena every frame, in the order added.
    virtual void AddPass(std::unique_ptr<RenderPass> pass) = 0;

    // The next frame drawn is also written to `path` as a PNG (logged; a failure is logged and the game
    // goes on).
    virtual void CaptureNextFrame(std::string path) = 0;
    // The last frame drawn, rows top first, alpha 255. Empty under the null renderer.
    virtual Image ReadPixels() const = 0;
    virtual FrameStats LastFrameStats() const = 0;
    virtual bool IsNull() const = 0;

    // Installs `renderer` as the engine's service and draws it at the Render phase of every frame.
    static Renderer& Install(Engine& engine, std::unique_ptr<Renderer> renderer);
    // The current engine's renderer, or nullptr.
    static Renderer* Find();
};

}  // namespace engine::render
