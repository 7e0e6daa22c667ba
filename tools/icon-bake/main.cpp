// icon-bake ICON_FONT FLAGS_DIR OUT_DIR
// Writes OUT_DIR/icons.png + icons.txt (the UI icons) and OUT_DIR/flags.png + flags.txt (country flags).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/icon-bake/AtlasWriter.h"
#include "tools/icon-bake/FlagSet.h"
#include "tools/icon-bake/IconSet.h"

namespace {

// Glyphs are rendered larger than any icon and reduced, which anti-aliases them evenly.
constexpr int kIconFontPixels = 160;
constexpr int kIconPageWidth = 1024;
constexpr int kFlagPageWidth = 1312;  // 16 flags of 80 px with their borders

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon-bake ICON_FONT FLAGS_DIR OUT_DIR\n");
        return 2;
    }
    const std::string outDir = argv[3];
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "icon-bake: SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    TTF_Font* iconFont = TTF_OpenFont(argv[1], kIconFontPixels);
    if (iconFont == nullptr) {
        std::fprintf(stderr, "icon-bake: cannot open %s: %s\n", argv[1], TTF_GetError());
        status = 1;
    } else {
        std::vector<iconbake::NamedImage> icons;
        if (!iconbake::IconSet::Draw(iconFont, icons) ||
            !iconbake::AtlasWriter::Write(icons, kIconPageWidth, outDir + "/icons.png", outDir + "/icons.txt")) {
            status = 1;
        }
        TTF_CloseFont(iconFont);
    }
    std::vector<iconbake::NamedImage> flags;
    if (!iconbake::FlagSet::Load(argv[2], flags) ||
        !iconbake::AtlasWriter::Write(flags, kFlagPageWidth, outDir + "/flags.png", outDir + "/flags.txt")) {
        status = 1;
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}
