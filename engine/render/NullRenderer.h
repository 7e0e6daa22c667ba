#pragma once
// The renderer of headless runs: no GL, nothing drawn. It counts frames and keeps added passes (never
// drawing them); a requested screenshot is logged as not taken.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderPass.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class NullRenderer final : public Renderer {
public:
    void RenderFrame(World& world, Camera* camera) override;
    void AddPass(std::unique_ptr<RenderPass> pass) override;
    void CaptureNextFrame(std::string path) override;
    Image ReadPixels() const override { return {}; }
    FrameStats LastFrameStats() const override { return mStats; }
    bool IsNull() const override { return true; }

    std::size_t PassCount() const { return mPasses.size(); }

private:
    FrameStats mStats;
    std::vector<std::unique_ptr<RenderPass>> mPasses;
};

}  // namespace engine::render
