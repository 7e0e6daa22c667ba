#pragma once
// The UI's icons, drawn from Fork Awesome glyphs (Debian fonts-fork-awesome) and a few shapes, each in a
// kCellSize square. Most are white so that an Image's colour tints them; the medals, avatar frames and the
// rainbow carry their own colours.
#include <string>
#include <vector>

#include "tools/icon-bake/Canvas.h"

struct _TTF_Font;

namespace iconbake {

struct NamedImage {
    std::string name;
    Canvas image;
};

class IconSet {
public:
    static constexpr int kCellSize = 128;
    // Every icon; false (with the missing glyph printed) when the font lacks one of them.
    static bool Draw(_TTF_Font* iconFont, std::vector<NamedImage>& out);
};

}  // namespace iconbake
