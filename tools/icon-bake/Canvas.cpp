/*
 * Draws anti-aliased shapes and font glyphs into a float pixel buffer. Each shape hands Fill a
 * bounding box and a function giving the coverage at a point; Fill samples it at pixel centres and
 * passes the result to Blend, which lays the colour over what is there. Glyph computes its
 * coverage by resampling and calls Blend itself, while Erase works on alpha directly. Drawing
 * order matters, since later shapes cover earlier ones.
 */
#include "tools/icon-bake/Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace iconbake {

namespace {

constexpr float kPi = 3.14159265358979f;

// Coverage of a pixel by a shape whose signed distance (negative inside) at the pixel centre is `d`.
float Smooth(float d) {
    // The edge is one pixel wide: d = 0 gives 0.5, d = -0.5 or less gives 1, and d = 0.5 or more
    // gives 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0;
    float lengthSquared = dx * dx + dy * dy;
    // t marks the nearest point along the segment, held to its ends, which makes the ends round; a
    // zero-length segment counts as a point instead of dividing by zero.
    float t = lengthSquared > 0.0f ? std::clamp(((px - x0) * dx + (py - y0) * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height), mPixels(std::size_t(width) * height, Rgba{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, Rgba color, float coverage) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    Rgba& dst = mPixels[y * mWidth + x];
    float sa = color.a * coverage;
    float outA = sa + dst.a * (1.0f - sa);
    if (outA <= 0.0f) {
        dst = Rgba{0, 0, 0, 0};
        return;
    }
    // Alpha is straight, so the weighted sum is divided by outA. Opaque white at coverage 0.5 over
    // a clear pixel gives sa = 0.5, outA = 0.5 and colour (1 * 0.5 + 0) / 0.5 = 1, not a grey.
    auto mix = [&](float s, float d) { return (s * sa + d * dst.a * (1.0f - sa)) / outA; };
    dst = Rgba{mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA};
}

template <typename Coverage>
void Canvas::Fill(float x0, float y0, float x1, float y1, Rgba color, Coverage coverage) {
    // The box grows by a pixel for the soft edge and is cut to the canvas, so shapes may hang over
    // its sides.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(mWidth - 1, int(std::ceil(x1)) + 1), iy1 = std::min(mHeight - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float c = coverage(float(x) + 0.5f, float(y) + 0.5f);
            if (c > 0.0f) Blend(x, y, color, c);
        }
    }
}

void Canvas::Disc(float cx, float cy, float radius, Rgba color) {
    Fill(cx - radius, cy - radius, cx + radius, cy + radius, color,
         [&](float x, float y) { return Smooth(std::hypot(x - cx, y - cy) - radius); });
}

void Canvas::Ring(float cx, float cy, float inner, float outer, Rgba color) {
    Arc(cx, cy, inner, outer, 0.0f, 360.0f, color);
}

void Canvas::Arc(float cx, float cy, float inner, float outer, float fromDegrees, float toDegrees, Rgba color) {
    const bool full = toDegrees - fromDegrees >= 360.0f;
    Fill(cx - outer, cy - outer, cx + outer, cy + outer, color, [&](float x, float y) {
        float r = std::hypot(x - cx, y - cy);
        float c = std::min(Smooth(r - outer), Smooth(inner - r));
        if (!full) {
            // The loops bring the angle into the turn that starts at fromDegrees. With 0 to 180, a
            // pixel straight below the centre gives -90, becomes 270 and is left out.
            float angle = std::atan2(cy - y, x - cx) * 180.0f / kPi;  // y down: flip for counter-clockwise
            while (angle < fromDegrees) angle += 360.0f;
            while (angle > fromDegrees + 360.0f) angle -= 360.0f;
            if (angle > toDegrees) return 0.0f;
        }
        return c;
    });
}

void Canvas::Capsule(float x0, float y0, float x1, float y1, float radius, Rgba color) {
    Fill(std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius, std::max(y0, y1) + radius,
         color, [&](float x, float y) { return Smooth(SegmentDistance(x, y, x0, y0, x1, y1) - radius); });
}

void Canvas::Erase(float x0, float y0, float x1, float y1, float radius) {
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            float keep = 1.0f - Smooth(SegmentDistance(float(x) + 0.5f, float(y) + 0.5f, x0, y0, x1, y1) - radius);
            mPixels[y * mWidth + x].a *= keep;
        }
    }
}

// False leaves the canvas untouched, as each failing path returns before the first Blend.
bool Canvas::Glyph(TTF_Font* font, char32_t codepoint, float cx, float cy, float size, Rgba color) {
    if (!TTF_GlyphIsProvided32(font, codepoint)) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return false;
    SDL_Surface* glyph = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (glyph == nullptr) return false;
    const auto* pixels = static_cast<const Uint32*>(glyph->pixels);
    const int pitch = glyph->pitch / 4;
    // The box starts inverted so the first inked pixel sets all four sides; x1 still at -1 after
    // the scan means no ink.
    int x0 = glyph->w, y0 = glyph->h, x1 = -1, y1 = -1;
    for (int y = 0; y < glyph->h; ++y) {
        for (int x = 0; x < glyph->w; ++x) {
            if ((pixels[y * pitch + x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        SDL_FreeSurface(glyph);
        return false;
    }
    // Resampled with a box filter over the source pixels each target pixel covers.
    float inkW = float(x1 - x0 + 1), inkH = float(y1 - y0 + 1);
    // The larger side becomes size: ink of 200 x 100 at size 100 gets scale 0.5 and covers 100 x
    // 50.
    float scale = size / std::max(inkW, inkH);
    float left = cx - inkW * scale * 0.5f, top = cy - inkH * scale * 0.5f;
    for (int ty = int(std::floor(top)); ty < int(std::ceil(top + inkH * scale)); ++ty) {
        for (int tx = int(std::floor(left)); tx < int(std::ceil(left + inkW * scale)); ++tx) {
            // The target pixel is mapped back to source coordinates; at scale 0.5 it spans two
            // source pixels each way.
            float sx0 = (float(tx) - left) / scale, sx1 = (float(tx + 1) - left) / scale;
            float sy0 = (float(ty) - top) / scale, sy1 = (float(ty + 1) - top) / scale;
            float sum = 0.0f, area = 0.0f;
            for (int sy = int(std::floor(sy0)); sy < int(std::ceil(sy1)); ++sy) {
                for (int sx = int(std::floor(sx0)); sx < int(std::ceil(sx1)); ++sx) {
                    float w = (std::min(sx1, float(sx + 1)) - std::max(sx0, float(sx))) *
                              (std::min(sy1, float(sy + 1)) - std::max(sy0, float(sy)));
                    if (w <= 0.0f) continue;
                    // Counted before the ink box test, so parts outside the box weigh as empty and
                    // soften the glyph's edge.
                    area += w;
                    int gx = x0 + sx, gy = y0 + sy;
                    if (sx < 0 || sy < 0 || gx > x1 || gy > y1) continue;
                    sum += w * float(pixels[gy * pitch + gx] >> 24) / 255.0f;
                }
            }
            if (area > 0.0f && sum > 0.0f) Blend(tx, ty, color, sum / area);
        }
    }
    SDL_FreeSurface(glyph);
    return true;
}

}  // namespace iconbake
