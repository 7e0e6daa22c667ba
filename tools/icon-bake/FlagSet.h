#pragma once
// Country flags from Debian's iso-flags-png-320x240: every PNG of the folder, named by its file name
// without ".png" (ISO 3166-1 alpha-2 codes in lower case, plus a few regions that start with '_'),
// reduced 4:1 to 80 x 60 with a box filter.
#include <string>
#include <vector>

#include "tools/icon-bake/IconSet.h"

namespace iconbake {

class FlagSet {
public:
    static constexpr int kFactor = 4;
    // False (printed) when the folder holds no readable flag.
    static bool Load(const std::string& folder, std::vector<NamedImage>& out);
};

}  // namespace iconbake
