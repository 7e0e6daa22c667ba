#pragma once
// Images given to the UI at run time under a name (a downloaded avatar, a decoded picture), for RawImage
// to show by that name. The UI pass uploads each when first drawn and again after it is replaced.
// Main thread only.
#include <string>

#include "engine/render/Image.h"

namespace engine::render {

class UiTextureStore {
public:
    struct Entry {
        Image image;
        int revision = 0;  // changes with every Set, never back to an earlier value
    };

    // Replaces any image of that name; an empty image removes it.
    static void Set(const std::string& name, Image image);
    static void Remove(const std::string& name);
    // Null when nothing has that name.
    static const Entry* Find(const std::string& name);
    static void Clear();
};

}  // namespace engine::render
