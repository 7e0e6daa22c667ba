#pragma once
// Finding font files without fontconfig (phones and the browser have none): a file is looked for by its
// name in the given folders first (the build's assets/Fonts, where the font is copied with its licence),
// then anywhere under /usr/share/fonts (where Debian's font packages install).
#include <string>
#include <vector>

namespace engine::render {

class FontFiles {
public:
    // The UI's font: League Spartan Black (Debian fonts-league-spartan), bold and rounded enough for a
    // casual game, then DejaVu Sans Bold (fonts-dejavu-core), which also covers most scripts players type
    // their names in.
    static const std::vector<std::string>& DefaultFontNames();

    // The full path of the first of `fileNames` found in `folders` (in order) or under /usr/share/fonts;
    // empty when none is.
    static std::string Find(const std::vector<std::string>& fileNames, const std::vector<std::string>& folders);
    // Every one of `fileNames` that is found, in the order given, each at its first location.
    static std::vector<std::string> FindAll(const std::vector<std::string>& fileNames,
                                            const std::vector<std::string>& folders);
};

}  // namespace engine::render
