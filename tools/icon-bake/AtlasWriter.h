#pragma once
// Packs named images into one PNG page in rows, with a text manifest beside it: "page width height", then one
// line per image, "name x y width height" in pixels of the page, origin top-left. Each image's edge pixels are repeated
// into a one-pixel border so linear filtering never picks up a neighbour, and fully transparent pixels take
// the colour of the ink next to them so tinted edges do not darken.
#include <string>
#include <vector>

#include "tools/icon-bake/IconSet.h"

namespace iconbake {

class AtlasWriter {
public:
    // `pageWidth` in pixels; the height is what the rows need. False (printed) when a file cannot be written.
    static bool Write(const std::vector<NamedImage>& images, int pageWidth, const std::string& pngPath,
                      const std::string& manifestPath);
};

}  // namespace iconbake
