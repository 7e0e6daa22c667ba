/*
 * Holds the process's installed platform as a plain pointer it does not own. Current falls back to
 * a headless platform built on first use, and the build's macros supply the product strings.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/DeviceId.h"
#include "engine/platform/HeadlessPlatform.h"

// Set by engine/platform/CMakeLists.txt from the top-level CMake project.
#ifndef TARVELO_PRODUCT_NAME
#error "TARVELO_PRODUCT_NAME must come from the build"
#endif

namespace engine {

namespace {
Platform* sCurrent = nullptr;
}  // namespace

Platform::~Platform() {
    // Only the installed platform clears the pointer; destroying one that was already replaced
    // must leave its successor in place.
    if (sCurrent == this) sCurrent = nullptr;
}

std::string Platform::DeviceUniqueIdentifier() const { return DeviceId::Get(); }

std::string Platform::ProductName() { return TARVELO_PRODUCT_NAME; }
std::string Platform::Version() { return TARVELO_VERSION; }
std::string Platform::PackageId() { return TARVELO_PACKAGE_ID; }

Platform& Platform::Current() {
    if (sCurrent != nullptr) return *sCurrent;
    static HeadlessPlatform fallback;
    return fallback;
}

Platform* Platform::SetCurrent(Platform* platform) {
    Platform* previous = sCurrent;
    sCurrent = platform;
    return previous;
}

}  // namespace engine
