#pragma once
// Tools for textures drawn in code (no asset files): an image painted texel by texel from a function of its
// texture coordinates, and the shapes and noise such functions are made of. Straight (not premultiplied) RGBA.
// Row y of an image is texture coordinate v = (y + 0.5) / height, column x is u = (x + 0.5) / width.
// Pure CPU work, safe on any thread.
#include <functional>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace engine::render {

class TexturePainter {
public:
    using Shader = std::function<Color(float u, float v)>;

    // Each channel clamped to 0..1 and rounded to a byte.
    static Image Paint(int width, int height, const Shader& shader);

    // 0 below edge0, 1 above edge1, a smooth Hermite step between.
    static float Smoothstep(float edge0, float edge1, float x);
    // An opaque colour from hue (in turns; wraps), saturation and value (0..1).
    static Color Hsv(float hue, float saturation, float value);
    // Signed distance to a rounded rectangle centred on the origin with half sizes (hx, hy), corner radius r.
    static float RoundedBox(float x, float y, float hx, float hy, float r);
    // Repeatable value noise in 0..1, smooth between integer lattice points and repeating every `period` of them.
    static float ValueNoise(float x, float y, int period);
};

}  // namespace engine::render
