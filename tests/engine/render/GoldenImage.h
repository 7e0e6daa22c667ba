#pragma once
// Comparing a rendered frame with its stored image, shared by the screenshot tests. llvmpipe compiles
// shaders for the CPU it runs on; with or without FMA and with other vector widths, a few edge and glyph
// pixels round differently by a level or two. So a channel may differ by at most kMaxChannelDifference
// levels (of 255), at no more than kMaxDifferingShare of the pixels; anything that moves, recolours or
// drops geometry changes thousands of pixels by far more.
#include "engine/render/Image.h"

namespace imagecompare {

constexpr int kMaxChannelDifference = 2;
constexpr double kMaxDifferingShare = 0.005;

struct Difference {
    int differing = 0;  // pixels with any colour channel off by more than the tolerance
    int largest = 0;    // the largest channel difference seen
};

// Compares colour channels (alpha is always 255) of two images of the same size.
Difference Compare(const engine::render::Image& a, const engine::render::Image& b,
                   int maxChannelDifference = kMaxChannelDifference);

}  // namespace imagecompare
