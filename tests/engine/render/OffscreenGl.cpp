/*
 * Brings up an SDL window with a GL context on the offscreen driver and puts the process back
 * afterwards. The constructor saves and replaces SDL_VIDEODRIVER before creating the platform; the
 * destructor drops the platform, resets Screen and then restores the variable. Both the variable
 * and Screen are process-wide, so lifetimes should not overlap.
 */
#include "tests/engine/render/OffscreenGl.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "engine/core/Screen.h"

namespace {

// RTLD_NOLOAD makes dlopen find only what is already loaded, and RTLD_NODELETE then marks it as
// never to be unloaded. This must run after the context has pulled in its driver.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and needs no pinning.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

OffscreenGl::OffscreenGl(engine::render::GlProfile profile, int width, int height) : mProfile(profile) {
    // SDL reads the driver when video starts; with no display it would otherwise fall back silently.
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) mOldDriver = old;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SdlPlatform::Options options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.api = profile == engine::render::GlProfile::Gles30 ? engine::SdlPlatform::GraphicsApi::OpenGlEs30
                                                                : engine::SdlPlatform::GraphicsApi::OpenGl33Core;
    mPlatform = engine::SdlPlatform::Create(options);
    if (mPlatform) PinLoadedLibraries();
}

OffscreenGl::~OffscreenGl() {
    mPlatform.reset();
    engine::Screen::Reset();
    if (mOldDriver) {
        setenv("SDL_VIDEODRIVER", mOldDriver->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

std::string OffscreenGl::ProfileName(engine::render::GlProfile profile) {
    return profile == engine::render::GlProfile::Gles30 ? "Gles30" : "Gl33Core";
}
