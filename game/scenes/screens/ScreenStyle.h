#pragma once
// The game's one visual style, as the screens build it (docs/style.md shows it and gives the contrast
// figures): the palette, the type scale (League Spartan Black, the UI's default font), the spacing on the
// 1080 x 1920 reference canvas, and the button kinds with their pressed and disabled looks. Every screen
// takes its colours and sizes from here, so a change of look is a change of this file.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace game::screens {

// Palette. Inks are text and icon colours; each names the surface it is read on.
namespace palette {
inline constexpr engine::Color kDim{0.02f, 0.03f, 0.09f, 0.62f};                     // behind a pop-up, over the arena
inline constexpr engine::Color kPanel = engine::Color::FromBytes(36, 40, 72);        // a pop-up's panel
inline constexpr engine::Color kPanelInset = engine::Color::FromBytes(54, 60, 104);  // rows and wells
inline constexpr engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr engine::Color kInk = engine::Color::White();                        // on panels and buttons
inline constexpr engine::Color kInkMuted = engine::Color::FromBytes(196, 202, 232);  // secondary, on panels
inline constexpr engine::Color kInkGold = engine::Color::FromBytes(255, 212, 64);    // numbers, on panels
inline constexpr engine::Color kInkDark = engine::Color::FromBytes(30, 32, 56);      // on light faces, the arena
inline constexpr engine::Color kCoin = engine::Color::FromBytes(250, 200, 40);       // the coin icon's tint
}  // namespace palette

// Type scale, in canvas units (font size = line height at scale 1).
namespace type {
inline constexpr int kDisplay = 120;  // the HUD's score
inline constexpr int kTitle = 84;     // a pop-up's title
inline constexpr int kHeading = 64;   // numbers and prices on a panel
inline constexpr int kBody = 52;      // messages, the HUD's best and coins
inline constexpr int kButton = 50;    // a button's caption
inline constexpr int kSmall = 40;     // counts on badges
}  // namespace type

// Spacing: multiples of one 24-unit step.
namespace space {
inline constexpr float kStep = 24.0f;
inline constexpr float kEdge = 2.0f * kStep;     // from the canvas's edge to the HUD's controls
inline constexpr float kPadding = 3.0f * kStep;  // inside a panel, around its content
inline constexpr float kRow = 7.0f * kStep;      // from one stacked button's centre to the next
inline constexpr engine::Vector2 kShadowOffset{0.0f, -14.0f};
}  // namespace space

inline constexpr engine::Vector2 kPanelSize{900.0f, 1100.0f};
inline constexpr engine::Vector2 kShortPanelSize{900.0f, 820.0f};
// Two fit side by side in a panel, centres 400 apart; stacked, centres kRow apart.
inline constexpr engine::Vector2 kButtonSize{380.0f, 130.0f};
inline constexpr engine::Vector2 kWideButtonSize{600.0f, 150.0f};
// The centre height of the buttons along a panel's foot, above its bottom edge.
inline constexpr float kFootY = space::kPadding + 75.0f;
inline constexpr engine::Vector2 kIconButtonSize{140.0f, 140.0f};
inline constexpr engine::Vector2 kCloseButtonSize{110.0f, 110.0f};
inline constexpr engine::Vector2 kCoinIconSize{80.0f, 80.0f};
inline constexpr engine::Vector2 kBadgeSize{64.0f, 64.0f};  // a count on a button's corner

// The renderer's rounded shapes the style draws with (engine/render UiShapes).
inline constexpr const char* kPanelSprite = "Panel";
inline constexpr const char* kButtonSprite = "Button";
inline constexpr const char* kRoundSprite = "Circle";
// The "Button" shape lightens its top and darkens its bottom by this share: contrast is judged at the top.
inline constexpr float kButtonGradient = 0.12f;

// Primary: the one way on (Play, Resume). Secondary: the other choices. Coin: spends coins. Video: watches
// an ad for a reward. Close: the round X at a panel's corner.
enum class ButtonKind { Primary, Secondary, Coin, Video, Close };
inline constexpr ButtonKind kButtonKinds[] = {ButtonKind::Primary, ButtonKind::Secondary, ButtonKind::Coin,
                                              ButtonKind::Video, ButtonKind::Close};

struct ButtonStyle {
    engine::Color face;
    engine::Color ink;
    const char* sprite = kButtonSprite;
    // The icon before the caption (or alone, for Close); empty for none.
    const char* icon = "";
    // The icon's tint: the ink, or the coin's own gold.
    engine::Color iconTint = palette::kInk;
};

ButtonStyle StyleOf(ButtonKind kind);

// Pressed: the face darkens a little while the button shrinks to 0.95 (GButton). Disabled: the face darkens
// by half and stays opaque, so its white caption reads better, not worse; taps do nothing.
inline constexpr float kPressedShade = 0.88f;
inline constexpr float kDisabledShade = 0.5f;

// The WCAG contrast ratio of two opaque sRGB colours, 1..21; text must reach 4.5.
double ContrastRatio(engine::Color a, engine::Color b);
inline constexpr double kMinTextContrast = 4.5;
// `color` with its channels scaled by `shade` (clamped to 1), alpha kept.
engine::Color Shaded(engine::Color color, float shade);

}  // namespace game::screens
