/*
 * Turns a table of named recipes into the UI's icon images, one fresh square canvas per recipe. A
 * recipe pairs a name with a callable that paints glyphs and shapes and clears a flag, passed by
 * reference, when a glyph fails. Helpers hold the looks that several recipes share, such as
 * medals, slashes and plain white glyphs. The drawing loop runs the table in order and appends the
 * finished canvases to the caller's list in that same order.
 */
#include "tools/icon-bake/IconSet.h"

#include <cstdio>
#include <functional>

namespace iconbake {

namespace {

constexpr float kC = IconSet::kCellSize * 0.5f;  // cell centre
constexpr float kGlyph = 100.0f;                 // a glyph's larger side, pixels
const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Fork Awesome code points (the Font Awesome 4.7 ones).
enum : char32_t {
    kCircle = 0xf111,
    kStar = 0xf005,
    kPause = 0xf04c,
    kPlay = 0xf04b,
    kCog = 0xf013,
    kBarChart = 0xf080,
    kTrophy = 0xf091,
    kBomb = 0xf1e2,
    kTimes = 0xf00d,
    kVolumeUp = 0xf028,
    kVolumeOff = 0xf026,
    kMusic = 0xf001,
    kMobile = 0xf10b,
    kHome = 0xf015,
    kRepeat = 0xf01e,
    kVideo = 0xf03d,
    kPlus = 0xf067,
};

Rgba Grey(float level) {
    return {level, level, level, 1.0f};
}

// A coin or medal: a disc, a lighter rim and a star stamped into it.
void Medal(Canvas& c, _TTF_Font* font, Rgba face, Rgba rim, Rgba star, bool& ok) {
    // The order matters: the smaller face covers the middle of the rim disc, leaving a rim 60 - 50
    // = 10 pixels wide.
    c.Disc(kC, kC, 60.0f, rim);
    c.Disc(kC, kC, 50.0f, face);
    ok &= c.Glyph(font, kStar, kC, kC + 1.0f, 62.0f, star);
}

// Call this after the glyph is drawn. The wider erased stroke cuts a gap around the bar; without
// it the white bar would merge into the white glyph.
void Slash(Canvas& c) {
    c.Erase(22.0f, 22.0f, 106.0f, 106.0f, 13.0f);
    c.Capsule(24.0f, 24.0f, 104.0f, 104.0f, 6.5f, kWhite);
}

// The callable may only clear the flag, never set it, so that one failed glyph marks the whole
// icon even if later ones succeed.
struct Recipe {
    const char* name;
    std::function<void(Canvas&, _TTF_Font*, bool&)> draw;
};

Recipe GlyphIcon(const char* name, char32_t codepoint, float size = kGlyph) {
    // Both values are captured by copy because the callable outlives this call.
    return {name, [codepoint, size](Canvas& c, _TTF_Font* f, bool& ok) {
                ok &= c.Glyph(f, codepoint, kC, kC, size, kWhite);
            }};
}

// Mirrored bars on both sides of the centre at 64: the inner pair at x = 26 and 102, 40 pixels
// long, the outer pair at x = 12 and 116, 24 long.
void Waves(Canvas& c) {
    for (float side : {-1.0f, 1.0f}) {
        c.Capsule(kC + side * 38.0f, 44.0f, kC + side * 38.0f, 84.0f, 4.5f, kWhite);
        c.Capsule(kC + side * 52.0f, 52.0f, kC + side * 52.0f, 76.0f, 4.5f, kWhite);
    }
}

// A veil for behind a card at the top of the screen: dark enough there to set the card off, clear from 40 %
// of the height down, so the lane and the waiting cube stay in sight. Stretched over the screen.
void Scrim(Canvas& c) {
    constexpr float kFullTo = 0.18f;  // share of the height at full strength, from the top
    constexpr float kClearAt = 0.4f;  // share of the height from which it is clear
    constexpr float kStrength = 0.6f;
    for (int y = 0; y < c.Height(); ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.Height());
        // Runs from 1 at kFullTo to 0 at kClearAt. Halfway, at v = 0.29, t is 0.5 and the smooth
        // curve below gives alpha 0.6 * 0.25 * 2 = 0.3.
        float t = (kClearAt - v) / (kClearAt - kFullTo);
        // The clamp must come before the cubic, which climbs again for negative t: the part meant
        // to be clear would turn opaque.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float alpha = kStrength * t * t * (3.0f - 2.0f * t);
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, {1.0f, 1.0f, 1.0f, alpha});
    }
}

// Some drawings appear under two names, such as "sound" and "SoundOn"; a change to one has to be
// repeated in the other to keep them alike.
std::vector<Recipe> Recipes() {
    return {
        {"coin", [](Canvas& c, _TTF_Font* f, bool& ok) { Medal(c, f, Grey(0.86f), Grey(1.0f), Grey(0.66f), ok); }},
        GlyphIcon("pause", kPause, 88.0f),
        GlyphIcon("play", kPlay, 88.0f),
        GlyphIcon("settings", kCog),
        GlyphIcon("leaderboard", kBarChart),
        GlyphIcon("trophy", kTrophy),
        GlyphIcon("boom", kBomb, 108.0f),
        {"rainbow",
         [](Canvas& c, _TTF_Font*, bool&) {
             const Rgba bands[] = {{0.95f, 0.26f, 0.27f, 1}, {1.0f, 0.6f, 0.18f, 1},  {1.0f, 0.86f, 0.24f, 1},
                                   {0.36f, 0.8f, 0.35f, 1},  {0.27f, 0.6f, 0.95f, 1}, {0.6f, 0.38f, 0.9f, 1}};
             float outer = 58.0f;
             for (const Rgba& band : bands) {
                 // Bands are 8.5 pixels wide but step inwards by 8, so neighbours overlap by half
                 // a pixel and no seam shows. Outer radii run 58, 50, 42, 34, 26, 18.
                 c.Arc(kC, 92.0f, outer - 8.5f, outer, 0.0f, 180.0f, band);
                 outer -= 8.0f;
             }
         }},
        GlyphIcon("close", kTimes, 84.0f),
        GlyphIcon("sound", kVolumeUp),
        GlyphIcon("SoundOn", kVolumeUp),
        {"SoundOff",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             ok &= c.Glyph(f, kVolumeOff, kC - 22.0f, kC, 92.0f, kWhite);
             ok &= c.Glyph(f, kTimes, kC + 30.0f, kC, 38.0f, kWhite);
         }},
        GlyphIcon("music", kMusic, 96.0f),
        GlyphIcon("MusicOn", kMusic, 96.0f),
        {"MusicOff",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             ok &= c.Glyph(f, kMusic, kC, kC, 96.0f, kWhite);
             Slash(c);
         }},
        {"vibrate",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             ok &= c.Glyph(f, kMobile, kC, kC, 96.0f, kWhite);
             Waves(c);
         }},
        {"VibrateOn",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             ok &= c.Glyph(f, kMobile, kC, kC, 96.0f, kWhite);
             Waves(c);
         }},
        {"VibrateOff",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             ok &= c.Glyph(f, kMobile, kC, kC, 96.0f, kWhite);
             Slash(c);
         }},
        GlyphIcon("home", kHome),
        GlyphIcon("restart", kRepeat, 96.0f),
        GlyphIcon("video", kVideo),
        GlyphIcon("star", kStar),
        GlyphIcon("plus", kPlus, 88.0f),
        {"Gold",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             Medal(c, f, {1.0f, 0.76f, 0.16f, 1}, {1.0f, 0.88f, 0.45f, 1}, {0.85f, 0.55f, 0.05f, 1}, ok);
         }},
        {"Silver",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             Medal(c, f, {0.74f, 0.77f, 0.82f, 1}, {0.9f, 0.92f, 0.95f, 1}, {0.52f, 0.56f, 0.62f, 1}, ok);
         }},
        {"Copper",
         [](Canvas& c, _TTF_Font* f, bool& ok) {
             Medal(c, f, {0.8f, 0.5f, 0.24f, 1}, {0.93f, 0.67f, 0.42f, 1}, {0.58f, 0.32f, 0.12f, 1}, ok);
         }},
        {"AvatarMaskGold",
         [](Canvas& c, _TTF_Font*, bool&) {
             // The outer radius of 62 stays inside the cell's half width of 64.
             c.Ring(kC, kC, 52.0f, 62.0f, {1.0f, 0.78f, 0.2f, 1});
         }},
        {"AvatarMaskSilver",
         [](Canvas& c, _TTF_Font*, bool&) {
             c.Ring(kC, kC, 52.0f, 62.0f, {0.78f, 0.8f, 0.85f, 1});
         }},
        {"AvatarMaskCopper",
         [](Canvas& c, _TTF_Font*, bool&) {
             c.Ring(kC, kC, 52.0f, 62.0f, {0.82f, 0.52f, 0.27f, 1});
         }},
        {"AvatarMaskDefault", [](Canvas& c, _TTF_Font*, bool&) { c.Ring(kC, kC, 54.0f, 62.0f, kWhite); }},
        {"Scrim", [](Canvas& c, _TTF_Font*, bool&) { Scrim(c); }},
    };
}

}  // namespace

bool IconSet::Draw(_TTF_Font* iconFont, std::vector<NamedImage>& out) {
    bool allDrawn = true;
    for (const Recipe& recipe : Recipes()) {
        Canvas canvas(kCellSize, kCellSize);
        // Reset for every icon so that the message names only the icons that failed.
        bool ok = true;
        recipe.draw(canvas, iconFont, ok);
        if (!ok) {
            std::fprintf(stderr, "icon-bake: the icon font lacks a glyph of \"%s\"\n", recipe.name);
            allDrawn = false;
        }
        // A failed icon is still appended, so the list stays complete and the loop reports all
        // failures in one run; callers must check the result before using it.
        out.push_back({recipe.name, std::move(canvas)});
    }
    return allDrawn;
}

}  // namespace iconbake
