/*
 * Parses a text manifest into named rectangles and pairs it with a decoded image of the same size.
 * Load takes the manifest first because LoadPixels checks the image against the page size read
 * there. Lookups use the rectangles alone and hand out pointers into the atlas's own map, so a
 * result must not outlive the atlas.
 */
#include "engine/render/UiSpriteAtlas.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine::render {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

UiSpriteAtlas UiSpriteAtlas::Load(const std::string& pngPath, const std::string& manifestPath) {
    UiSpriteAtlas atlas = LoadManifest(manifestPath);
    if (!atlas.Empty() && !atlas.LoadPixels(pngPath)) return {};
    return atlas;
}

UiSpriteAtlas UiSpriteAtlas::LoadManifest(const std::string& manifestPath) {
    UiSpriteAtlas atlas;
    std::ifstream manifest(manifestPath);
    std::string line;
    std::string word;
    if (!manifest || !std::getline(manifest, line) ||
        !(std::istringstream(line) >> word >> atlas.mWidth >> atlas.mHeight) || word != "page" || atlas.mWidth <= 0 ||
        atlas.mHeight <= 0) {
        Log::Error("[UiSpriteAtlas] " + manifestPath + " is missing or does not start with \"page width height\"");
        // A fresh atlas, since the width and height may already be filled in when the check fails.
        return {};
    }
    int lineNumber = 1;
    while (std::getline(manifest, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name;
        Region r;
        // A region may touch the page edge: on a page 256 wide, x 192 with width 64 fits and x 193
        // does not.
        if (!(fields >> name >> r.x >> r.y >> r.width >> r.height) || r.x < 0 || r.y < 0 || r.width <= 0 ||
            r.height <= 0 || r.x + r.width > atlas.mWidth || r.y + r.height > atlas.mHeight) {
            Log::Warning("[UiSpriteAtlas] " + manifestPath + ":" + std::to_string(lineNumber) +
                         " is not a region; skipped");
            continue;
        }
        // A repeated name keeps the last region listed.
        atlas.mRegions[name] = r;
    }
    return atlas;
}

bool UiSpriteAtlas::LoadPixels(const std::string& pngPath) {
    Image pixels = PngFile::Read(pngPath);
    if (pixels.Empty() || pixels.width != mWidth || pixels.height != mHeight) {
        Log::Error("[UiSpriteAtlas] " + pngPath + " is unreadable or not the " + std::to_string(mWidth) + " x " +
                   std::to_string(mHeight) + " page its manifest describes");
        return false;
    }
    mPixels = std::move(pixels);
    return true;
}

const UiSpriteAtlas::Region* UiSpriteAtlas::Find(std::string_view name) const {
    auto it = mRegions.find(std::string(name));
    // Only the requested name is lowered, so a manifest name with capitals is found by its exact
    // spelling alone.
    if (it == mRegions.end()) it = mRegions.find(Lower(name));
    return it == mRegions.end() ? nullptr : &it->second;
}

}  // namespace engine::render
