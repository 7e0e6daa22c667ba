#pragma once
// A whole texture (not an atlas sprite) drawn in the rectangle: flags, downloaded avatars. The texture
// is named: an asset name, or a name the renderer was given at run time for a decoded image.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    const std::string& Texture() const { return mTexture; }
    void SetTexture(std::string name) { mTexture = std::move(name); }
    // The part of the texture shown, in 0..1 texture coordinates (origin bottom-left).
    Rect UvRect() const { return mUvRect; }
    void SetUvRect(Rect uv) { mUvRect = uv; }

private:
    std::string mTexture;
    Rect mUvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
