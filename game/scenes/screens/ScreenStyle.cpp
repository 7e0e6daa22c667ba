/*
 * Maps button kinds to their looks and does the colour arithmetic: shading for button states, and
 * contrast computed from linearised channels through relative luminance.
 */
#include "game/scenes/screens/ScreenStyle.h"

#include <algorithm>
#include <cmath>

namespace game::screens {

namespace {

// Undoes the sRGB curve for one channel in 0..1, linear near black and a power above; 0.5 becomes
// about 0.214.
double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(engine::Color color) {
    return 0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b);
}

}  // namespace

ButtonStyle StyleOf(ButtonKind kind) {
    switch (kind) {
        // Fields left out keep ButtonStyle's defaults, here the button sprite and no icon.
        case ButtonKind::Primary: return {engine::Color::FromBytes(20, 116, 48), palette::kInk};
        case ButtonKind::Secondary: return {engine::Color::FromBytes(38, 92, 196), palette::kInk};
        case ButtonKind::Coin:
            return {engine::Color::FromBytes(170, 70, 0), palette::kInk, kButtonSprite, "coin", palette::kCoin};
        case ButtonKind::Video:
            return {engine::Color::FromBytes(118, 58, 196), palette::kInk, kButtonSprite, "video", palette::kInk};
        case ButtonKind::Close:
            return {engine::Color::FromBytes(196, 40, 52), palette::kInk, kRoundSprite, "close", palette::kInk};
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn about a
    // kind left unhandled.
    return {palette::kPanelInset, palette::kInk};
}

double ContrastRatio(engine::Color a, engine::Color b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Taking max over min makes the argument order irrelevant: black and white give 1.05 / 0.05 =
    // 21, equal colours 1. Alpha plays no part.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::Color Shaded(engine::Color color, float shade) {
    return {std::min(1.0f, color.r * shade), std::min(1.0f, color.g * shade), std::min(1.0f, color.b * shade), color.a};
}

}  // namespace game::screens
