/*
 * Registers a renderer as an engine service and has it draw in each Render phase.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderPass.h"

namespace engine::render {

Renderer& Renderer::Install(Engine& engine, std::unique_ptr<Renderer> renderer) {
    Renderer& installed = engine.InstallService<Renderer>(std::move(renderer));
    // The hook holds references, so both objects must outlive it; the main camera is looked up
    // anew each time.
    engine.AddHook(FramePhase::Render, [&engine, &installed] {
        installed.RenderFrame(engine.GetWorld(), Camera::Main());
    });
    return installed;
}

Renderer* Renderer::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetService<Renderer>();
}

}  // namespace engine::render
