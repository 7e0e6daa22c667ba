/*
 * Paints an ad's picture in RGBA memory: a framed background, a centred row of numbered cubes and,
 * for full-screen ads, a bar near the bottom. PaintCreative looks up colours and cubes by ad id,
 * works out the layout in whole pixels and draws on a Canvas, whose picture it moves out at the
 * end. Later fills cover earlier ones, so the drawing order matters.
 */
#include "adnet/network/CreativePicture.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "adnet/network/HouseAd.h"

namespace adnet {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// Pixels per density-independent pixel.
constexpr int kScale = 2;

// The digits 0-9, three pixels wide and five high, one row a byte (bit 2 is the left pixel).
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Expects a hash sign and six hex digits: "#ff8000" gives 255, 128, 0. Text of another length
// gives black; the digits themselves are not checked.
Colour ParseColour(std::string_view hex) {
    Colour colour{};
    for (std::size_t i = 0; i < 3 && hex.size() == 7; ++i) {
        // Setting bit 0x20 makes a letter lower case, so 'F' and 'f' both give 15.
        auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        colour[i] = static_cast<std::uint8_t>(nibble(hex[1 + 2 * i]) * 16 + nibble(hex[2 + 2 * i]));
    }
    return colour;
}

Colour Darker(Colour colour) {
    for (std::uint8_t& channel : colour) channel = static_cast<std::uint8_t>(channel * 3 / 4);
    return colour;
}

class Canvas {
public:
    // Four bytes a pixel, all 255, so the canvas starts as opaque white.
    Canvas(int width, int height) : mPicture{width, height, std::vector<std::uint8_t>(width * height * 4, 255)} {}

    // Fills the rectangle, clipped to the picture.
    void Fill(int x, int y, int w, int h, Colour colour) {
        // Clipping the edges keeps the pixel index inside the buffer; an x of -5 with a width of
        // 10 paints columns 0 to 4.
        const int right = std::min(x + w, mPicture.width);
        const int bottom = std::min(y + h, mPicture.height);
        for (int row = std::max(y, 0); row < bottom; ++row) {
            for (int column = std::max(x, 0); column < right; ++column) {
                std::uint8_t* pixel = &mPicture.rgba[(static_cast<std::size_t>(row) * mPicture.width + column) * 4];
                pixel[0] = colour[0];
                pixel[1] = colour[1];
                pixel[2] = colour[2];
                pixel[3] = 255;
            }
        }
    }

    // The number centred on (cx, cy), each font pixel `dot` pixels square.
    void Number(std::int64_t value, int cx, int cy, int dot, Colour colour) {
        // The value must not be negative, since every character is used as an index into kDigits.
        const std::string digits = std::to_string(value);
        // Each digit takes three dots and a one-dot gap, and the last gap is dropped: two digits
        // at dot 10 are 70 pixels wide.
        const int width = static_cast<int>(digits.size()) * 4 * dot - dot;
        int x = cx - width / 2;
        const int y = cy - 5 * dot / 2;
        for (char digit : digits) {
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // The mask runs 4, 2, 1 from left to right, so a row of 5 paints the outer two
                    // dots.
                    if (kDigits[digit - '0'][row] & (4 >> column))
                        Fill(x + column * dot, y + row * dot, dot, dot, colour);
                }
            }
            x += 4 * dot;
        }
    }

    // Moves the pixels out, so nothing may be drawn on the canvas afterwards.
    Picture Take() { return std::move(mPicture); }

private:
    Picture mPicture;
};

}  // namespace

Picture PaintCreative(AdUnit unit, const std::string& adId) {
    const HouseAd& ad = HouseAdFor(adId);
    const Colour background = ParseColour(ad.background);
    const Colour accent = ParseColour(ad.accent);
    const bool banner = unit == AdUnit::Banner;
    const int width = (banner ? 320 : 360) * kScale;
    const int height = (banner ? 50 : 640) * kScale;
    Canvas canvas(width, height);
    const int frame = 2 * kScale;
    canvas.Fill(0, 0, width, height, accent);
    // Leaves a frame of the accent colour 4 pixels wide on each side.
    canvas.Fill(frame, frame, width - 2 * frame, height - 2 * frame, background);

    const std::vector<std::int64_t> cubes = HouseAdCubes(adId, unit);
    const int count = static_cast<int>(cubes.size());
    // Dividing by two more than the count leaves room for gaps and margins. Four cubes on a
    // 720-pixel-wide screen are 120 wide with gaps of 30, so the row takes 570 and starts at 75.
    const int side = banner ? height * 7 / 10 : width / (count + 2);
    const int gap = side / 4;
    const int rowWidth = count * side + (count - 1) * gap;
    const int top = banner ? (height - side) / 2 : height * 2 / 5 - side / 2;
    for (int i = 0; i < count; ++i) {
        const int left = (width - rowWidth) / 2 + i * (side + gap);
        const int edge = std::max(1, side / 12);
        // The darker square stays visible as a border around the face, 10 pixels wide for a side
        // of 120.
        canvas.Fill(left, top, side, side, Darker(accent));
        canvas.Fill(left + edge, top + edge, side - 2 * edge, side - 2 * edge, accent);
        // The number fills the face with a dot of margin, each digit 4 dots wide, never larger than a
        // two-digit number's digits so the row reads as one set.
        const int digits = std::max(2, static_cast<int>(std::to_string(cubes[i]).size()));
        // For a side of 120 the face is 100, so one or two digits get a dot of 10 and three digits
        // a dot of 7.
        const int dot = std::max(1, (side - 2 * edge) / (4 * digits + 2));
        canvas.Number(cubes[i], left + side / 2, top + side / 2, dot, background);
    }
    if (!banner) {
        const int barHeight = height / 10;
        // On a 720 by 1280 picture the bar is 480 by 128 and starts at (120, 1024), with its own
        // height left free below it.
        canvas.Fill(width / 6, height - barHeight * 2, width * 2 / 3, barHeight, accent);
    }
    return canvas.Take();
}

}  // namespace adnet
