#pragma once
// A square-or-not RGBA canvas with straight (not premultiplied) alpha in 0..1, and the few drawing
// operations the icons are made of: anti-aliased discs, rings, arcs and capsules, and glyphs of the icon
// font laid over with "source over" blending. Coordinates are pixels, origin top-left, y down.
#include <vector>

struct _TTF_Font;

namespace iconbake {

struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Rgba At(int x, int y) const { return mPixels[y * mWidth + x]; }
    void Set(int x, int y, Rgba color) { mPixels[y * mWidth + x] = color; }
    // "Source over" with `coverage` (0..1) scaling the colour's alpha.
    void Blend(int x, int y, Rgba color, float coverage);

    void Disc(float cx, float cy, float radius, Rgba color);
    void Ring(float cx, float cy, float inner, float outer, Rgba color);
    // The part of a ring between two angles (degrees, 0 = +x, counter-clockwise on screen).
    void Arc(float cx, float cy, float inner, float outer, float fromDegrees, float toDegrees, Rgba color);
    // A line segment with round ends.
    void Capsule(float x0, float y0, float x1, float y1, float radius, Rgba color);
    // One glyph of `font`, its ink box centred on (cx, cy) and scaled to fit `size` pixels.
    bool Glyph(_TTF_Font* font, char32_t codepoint, float cx, float cy, float size, Rgba color);
    // Clears (makes transparent) whatever lies within `radius` of the segment: a gap around a strike line.
    void Erase(float x0, float y0, float x1, float y1, float radius);

private:
    template <typename Coverage>
    void Fill(float x0, float y0, float x1, float y1, Rgba color, Coverage coverage);

    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;
};

}  // namespace iconbake
