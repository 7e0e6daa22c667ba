/*
 * Turns each label's text into a row of glyph quads in world space. Each label takes two passes:
 * the first walks the text, placing glyphs along a pen line in em units and growing the bounds of
 * their ink; the second scales and centres that row and appends the quads. The second pass needs
 * the finished bounds, which is why glyphs are parked in a scratch list first.
 */
#include "engine/render/LabelBatch.h"

#include <algorithm>
#include <string_view>

#include "engine/render/FontAtlas.h"
#include "engine/render/QuadInstance.h"

namespace engine::render {

namespace {

struct PlacedGlyph {
    // Held while later glyphs are fetched, so it relies on the atlas keeping glyph addresses
    // stable until the label is done.
    const FontAtlas::Glyph* glyph;
    float penX;
};

}  // namespace

int LabelBatch::Build(const std::vector<LabelDraw>& labels, FontAtlas& atlas, Vector3 cameraPosition,
                      std::vector<MeshInstance>& out) {
    const float lineHeight = atlas.GetMetrics().lineHeight > 0.0f ? atlas.GetMetrics().lineHeight : 1.0f;
    // The distance field's padding around each glyph's ink, em.
    const float pad = static_cast<float>(FontAtlas::kSpreadPixels) / FontAtlas::kEmPixels;
    std::vector<PlacedGlyph> placed;
    int drawn = 0;
    for (const LabelDraw& label : labels) {
        const Vector3 origin = label.model.TransformPoint(Vector3::Zero());
        const Vector3 front = label.model.TransformVector({0.0f, 0.0f, -1.0f});
        // The front is local -z. With an unrotated label at the origin, a camera at z = -5 gives 5
        // and draws; at z = 5 it gives -5 and skips. Edge-on labels give 0 and are skipped too.
        if (Vector3::Dot(front, cameraPosition - origin) <= 0.0f) continue;

        placed.clear();
        float pen = 0.0f;
        char32_t previous = 0;
        float inkLeft = 0.0f;
        float inkRight = 0.0f;
        float inkBottom = 0.0f;
        float inkTop = 0.0f;
        bool any = false;
        for (std::size_t i = 0; i < label.text.size();) {
            // Decoding moves i on, as the loop has no step of its own.
            const char32_t codepoint = FontAtlas::DecodeUtf8(label.text, i);
            if (previous != 0) pen += atlas.Kerning(previous, codepoint);
            const FontAtlas::Glyph& glyph = atlas.GetGlyph(codepoint);
            if (glyph.visible) {
                placed.push_back({&glyph, pen});
                const float l = pen + glyph.left + pad;
                const float r = pen + glyph.right - pad;
                // The first visible glyph sets the bounds outright; merging with the initial zeros
                // could stretch them to the pen's start.
                inkLeft = any ? std::min(inkLeft, l) : l;
                inkRight = any ? std::max(inkRight, r) : r;
                inkBottom = any ? std::min(inkBottom, glyph.bottom + pad) : glyph.bottom + pad;
                inkTop = any ? std::max(inkTop, glyph.top - pad) : glyph.top - pad;
                any = true;
            }
            // Invisible glyphs such as spaces still move the pen and take part in kerning.
            pen += glyph.advance;
            previous = codepoint;
        }
        if (!any) continue;

        float em = label.fontSize / lineHeight;
        const float width = (inkRight - inkLeft) * em;
        // With font size 2 and line height 1.25, em is 1.6; ink 5 em wide spans 8 units, so a
        // maximum of 4 halves em to 0.8. A maximum of 0 or less means no limit.
        if (label.maxWidth > 0.0f && width > label.maxWidth) em *= label.maxWidth / width;
        const float centreX = (inkLeft + inkRight) * 0.5f;
        const float centreY = (inkBottom + inkTop) * 0.5f;
        const Color c = label.color;
        for (const PlacedGlyph& p : placed) {
            const FontAtlas::Glyph& g = *p.glyph;
            // The quad keeps the padding that the ink bounds left out, so the distance field's
            // soft edge is not cut off.
            const float x0 = (p.penX + g.left - centreX) * em;
            const float x1 = (p.penX + g.right - centreX) * em;
            const float y0 = (g.bottom - centreY) * em;
            const float y1 = (g.top - centreY) * em;
            const float u0 = static_cast<float>(g.atlasX);
            const float u1 = static_cast<float>(g.atlasX + g.atlasWidth);
            const float vTop = static_cast<float>(g.atlasY);
            const float vBottom = static_cast<float>(g.atlasY + g.atlasHeight);
            out.push_back(QuadInstance(label.model.TransformPoint({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f}),
                                       label.model.TransformVector({(x1 - x0) * 0.5f, 0.0f, 0.0f}),
                                       label.model.TransformVector({0.0f, (y1 - y0) * 0.5f, 0.0f}), u0, vBottom, u1,
                                       vTop, c));
        }
        ++drawn;
    }
    return drawn;
}

}  // namespace engine::render
