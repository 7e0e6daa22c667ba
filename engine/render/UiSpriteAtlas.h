#pragma once
// A page of named images baked by tools/icon-bake (icons, flags): the PNG and its manifest, which starts with
// "page width height" and has one "name x y width height" line per image (pixels, origin top-left). Names are
// matched exactly, then ignoring case (flags are stored by lower-case country code; "US" finds "us").
//
// The manifest alone is enough to place images (Find, Width, Height), so a page only some screens need (the
// flags) can be read with LoadPixels when it is first drawn.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Image.h"

namespace engine::render {

class UiSpriteAtlas {
public:
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The manifest and the page. Empty (logged) when either is missing or they disagree on the size.
    static UiSpriteAtlas Load(const std::string& pngPath, const std::string& manifestPath);
    // The manifest only; Pixels() stays empty until LoadPixels. Empty (logged) when it is missing or bad.
    static UiSpriteAtlas LoadManifest(const std::string& manifestPath);
    // Reads the page; false (logged) when it is unreadable or not the manifest's size.
    bool LoadPixels(const std::string& pngPath);

    bool Empty() const { return mWidth <= 0 || mHeight <= 0; }
    const Region* Find(std::string_view name) const;
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    std::size_t Count() const { return mRegions.size(); }
    // Rows top first; empty before the page is read.
    const Image& Pixels() const { return mPixels; }

private:
    int mWidth = 0;
    int mHeight = 0;
    Image mPixels;
    std::unordered_map<std::string, Region> mRegions;
};

}  // namespace engine::render
