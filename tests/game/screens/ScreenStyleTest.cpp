// The style's text keeps a contrast of at least 4.5:1 on every surface it is drawn on: each ink on its
// panel, and each button kind's caption on its face where the face is lightest (the top of its gradient)
// and in its pressed and disabled shades.
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "game/scenes/screens/ScreenStyle.h"

namespace game::screens {
namespace {

TEST(ScreenStyleTest, ContrastRatioMatchesKnownPairs) {
    EXPECT_NEAR(ContrastRatio(engine::Color::White(), engine::Color::Black()), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(engine::Color::Black(), engine::Color::White()), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(palette::kPanel, palette::kPanel), 1.0, 1e-9);
    // The old pop-up title, dark grey on navy.
    EXPECT_NEAR(ContrastRatio(engine::Color::FromBytes(50, 50, 50), engine::Color::FromBytes(40, 44, 70)), 1.06, 0.01);
}

TEST(ScreenStyleTest, EveryInkReadsOnItsSurface) {
    struct Pair {
        const char* what;
        engine::Color ink;
        engine::Color surface;
    };
    const Pair pairs[] = {
        {"ink on panel", palette::kInk, palette::kPanel},
        {"muted ink on panel", palette::kInkMuted, palette::kPanel},
        {"gold ink on panel", palette::kInkGold, palette::kPanel},
        {"ink on inset", palette::kInk, palette::kPanelInset},
        {"muted ink on inset", palette::kInkMuted, palette::kPanelInset},
        {"gold ink on inset", palette::kInkGold, palette::kPanelInset},
    };
    for (const Pair& pair : pairs) {
        EXPECT_GE(ContrastRatio(pair.ink, pair.surface), kMinTextContrast) << pair.what;
    }
}

TEST(ScreenStyleTest, EveryButtonKindsCaptionReadsInEveryState) {
    for (ButtonKind kind : kButtonKinds) {
        const ButtonStyle style = StyleOf(kind);
        SCOPED_TRACE(static_cast<int>(kind));
        for (float shade : {1.0f, kPressedShade, kDisabledShade}) {
            const engine::Color face = Shaded(style.face, shade);
            EXPECT_GE(ContrastRatio(style.ink, Shaded(face, 1.0f + kButtonGradient)), kMinTextContrast) << shade;
            EXPECT_GE(ContrastRatio(style.ink, Shaded(face, 1.0f - kButtonGradient)), kMinTextContrast) << shade;
        }
    }
}

}  // namespace
}  // namespace game::screens
