#pragma once
// A real GL context without a display for the renderer's tests: an SdlPlatform window on SDL's offscreen
// video driver (Mesa's llvmpipe through EGL), OpenGL 3.3 core or GLES 3.0, at a given drawable size. Screen
// reports that size while it lives.
//
// Mesa keeps allocations in its globals; when SDL unloads the driver at exit the leak checker would report
// them as leaks of an unknown module. Every library loaded once the context exists is pinned (never
// unloaded), so those stay reachable and the checker keeps watching our own code.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlDevice.h"

class OffscreenGl {
public:
    OffscreenGl(engine::render::GlProfile profile, int width, int height);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // False when no context could be made (logged by SdlPlatform).
    bool Ok() const { return mPlatform != nullptr; }
    engine::SdlPlatform& Platform() { return *mPlatform; }
    engine::render::GlProfile Profile() const { return mProfile; }
    // "Gl33Core" or "Gles30": names goldens and test cases.
    static std::string ProfileName(engine::render::GlProfile profile);

private:
    engine::render::GlProfile mProfile;
    std::optional<std::string> mOldDriver;
    std::unique_ptr<engine::SdlPlatform> mPlatform;
};
