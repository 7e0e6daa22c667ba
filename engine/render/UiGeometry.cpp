#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiShapes.h"
#include "engine/render/UiSpriteAtlas.h"
#include "engine/render/UiTextLayout.h"
#include "engine/render/UiTextureStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSilhouette = 8;  // added to the source: use only its alpha

// uv as an affine function of the local position: u = ua*x + ub*y + uc, v = va*x + vb*y + vc.
struct UvMap {
    float ua = 0, ub = 0, uc = 0, va = 0, vb = 0, vc = 0;

    // The rectangle `r` showing the texture area whose bottom-left is (u0, v0) and whose size is (du, dv)
    // (dv negative when rows run top first).
    static UvMap ForRect(const ui::Rect& r, float u0, float v0, float du, float dv) {
        UvMap m;
        m.ua = r.width != 0.0f ? du / r.width : 0.0f;
        m.uc = u0 - r.x * m.ua;
        m.vb = r.height != 0.0f ? dv / r.height : 0.0f;
        m.vc = v0 - r.y * m.vb;
        return m;
    }
    Vector2 At(Vector2 p) const { return {ua * p.x + ub * p.y + uc, va * p.x + vb * p.y + vc}; }
};

// One convex (or, for radial fills, centre-first star-shaped) polygon of a graphic, in local units.
struct Piece {
    std::vector<Vector2> points;
    UvMap uv;
    UiSource source = UiSource::None;
    bool hasColor = false;  // text runs carry their own colour
    Color color;
    bool wholeShape = false;  // the shape's full rectangle: may grow to fit a soft edge
};

// How one pass over a graphic's pieces is drawn (the shadow, the graphic itself, the shine): colour and offset.
struct Style {
    Color color;
    bool silhouette = false;
    Vector2 offset;  // local units
    float softness = 0.0f;
    bool useOwnColors = true;  // pieces' own colours (text runs) win over `color`
};

// A graphic turned into pieces, with what its shape needs: where it goes and its rounded-rectangle frame.
struct Drawn {
    ui::Affine2 toScreen;
    ui::Rect rect;  // the graphic's rectangle: the frame of the shape
    float radius = 0.0f;
    float gradient = 0.0f;
    bool shape = false;
    float weight = 0.0f;  // text: how far the glyph outline moves out, in distance-field units (bold)
    std::vector<Piece> pieces;
};

// Bold and italic are made from the one heavy font: a thicker outline, and glyphs leaning right by this
// much of their height above the baseline.
constexpr float kBoldWeight = 0.05f;
constexpr float kItalicSlant = 0.2f;

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::vector<Vector2> RectPoints(const ui::Rect& r) {
    return {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
}

// Sutherland-Hodgman: the part of a polygon on the side of the line where dot(n, p) <= d.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& in, Vector2 n, float d) {
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        Vector2 a = in[i], b = in[(i + 1) % in.size()];
        float da = n.x * a.x + n.y * a.y - d, db = n.x * b.x + n.y * b.y - d;
        if (da <= 0.0f) out.push_back(a);
        if ((da < 0.0f) != (db < 0.0f) && da != db) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// The boundary point of rectangle `r` seen from its centre at `degrees` (0 = +x, counter-clockwise).
Vector2 RayToRect(const ui::Rect& r, float degrees) {
    float rad = degrees * kPi / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float t =
        std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f, std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
    return r.Center() + Vector2{c * t, s * t};
}

// The filled part of `r` for a Filled image; the whole rectangle at 1, nothing at 0.
std::vector<Vector2> FillPolygon(const ui::Image& image, const ui::Rect& r) {
    float amount = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    if (amount <= 0.0f) return {};
    if (amount >= 1.0f) return RectPoints(r);
    switch (image.GetFillMethod()) {
        case ui::Image::FillMethod::Horizontal: {
            float w = r.width * amount;
            return RectPoints(image.FillOrigin() == 1 ? ui::Rect{r.XMax() - w, r.y, w, r.height}
                                                      : ui::Rect{r.x, r.y, w, r.height});
        }
        case ui::Image::FillMethod::Vertical: {
            float h = r.height * amount;
            return RectPoints(image.FillOrigin() == 1 ? ui::Rect{r.x, r.YMax() - h, r.width, h}
                                                      : ui::Rect{r.x, r.y, r.width, h});
        }
        case ui::Image::FillMethod::Radial360: {
            static constexpr float kOriginDegrees[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
            float start = kOriginDegrees[std::clamp(image.FillOrigin(), 0, 3)];
            float sweep = amount * 360.0f;
            float direction = image.FillClockwise() ? -1.0f : 1.0f;
            std::vector<float> angles{0.0f};
            for (Vector2 corner : RectPoints(r)) {
                Vector2 d = corner - r.Center();
                float a = std::atan2(d.y, d.x) * 180.0f / kPi;
                float rel = std::fmod((a - start) * direction + 720.0f, 360.0f);
                if (rel > 0.0f && rel < sweep) angles.push_back(rel);
            }
            angles.push_back(sweep);
            std::sort(angles.begin(), angles.end());
            std::vector<Vector2> points{r.Center()};
            for (float rel : angles) points.push_back(RayToRect(r, start + direction * rel));
            return points;
        }
    }
    return RectPoints(r);
}

// The rectangle an icon fills: all of `r`, or the largest part of it with the icon's ratio, centred.
ui::Rect Fit(const ui::Rect& r, float aspect) {
    if (aspect <= 0.0f || r.height <= 0.0f) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

UvMap RegionMap(const ui::Rect& drawn, const UiSpriteAtlas& atlas, const UiSpriteAtlas::Region& region, ui::Rect uv) {
    float w = float(atlas.Width()), h = float(atlas.Height());
    float u0 = (float(region.x) + uv.x * float(region.width)) / w;
    float v0 = (float(region.y) + (1.0f - uv.y) * float(region.height)) / h;  // rows run top first
    return UvMap::ForRect(drawn, u0, v0, uv.width * float(region.width) / w, -uv.height * float(region.height) / h);
}

class Builder {
public:
    Builder(const World& world, const UiGeometry::Resources& resources, UiBatch& batch,
            std::unordered_set<std::string>& reported)
        : mWorld(world), mResources(resources), mBatch(batch), mReported(reported) {
        for (ui::Selectable* selectable : world.FindObjectsOfType<ui::Selectable>()) {
            if (ui::Graphic* target = selectable->TargetGraphic()) mTints[target] = selectable->CurrentTint();
        }
        for (ui::ScrollRect* scroll : world.FindObjectsOfType<ui::ScrollRect>()) {
            if (ui::RectTransform* viewport = scroll->Viewport())
                mViewports[&viewport->Owner()] = viewport->ScreenBounds();
        }
    }

    int Run() {
        int drawn = 0;
        for (const ui::DrawItem& item : ui::DrawList::Build(mWorld)) {
            if (item.graphic->Draws() && Draw(item)) ++drawn;
        }
        return drawn;
    }

private:
    void ReportOnce(const std::string& key, const std::string& line) {
        if (mReported.insert(key).second) Log::Warning(line);
    }

    bool Draw(const ui::DrawItem& item) {
        ui::Graphic& graphic = *item.graphic;
        Color color = graphic.GetColor();
        auto tint = mTints.find(&graphic);
        if (tint != mTints.end()) color = Multiply(color, tint->second);
        color.a *= item.groupAlpha;
        if (item.groupAlpha <= 0.0f) return false;

        Drawn g;
        g.toScreen = item.placement.toScreen;
        g.rect = item.placement.rect;
        if (auto* text = dynamic_cast<ui::Text*>(&graphic)) {
            BuildText(*text, color, g);
        } else if (auto* raw = dynamic_cast<ui::RawImage*>(&graphic)) {
            BuildRawImage(*raw, g);
        } else if (auto* image = dynamic_cast<ui::Image*>(&graphic)) {
            BuildImage(*image, g);
        } else {
            g.pieces.push_back({RectPoints(g.rect), {}, UiSource::None, false, {}, false});
        }
        if (g.pieces.empty()) return false;

        SetClip(graphic.GetSceneObject());
        const SceneObject& object = graphic.GetSceneObject();
        if (auto* shadow = object.GetComponent<ui::Shadow>(); shadow && shadow->IsActiveAndEnabled()) {
            Style s;
            s.color = shadow->EffectColor();
            if (shadow->UseGraphicAlpha())
                s.color.a *= color.a;
            else
                s.color.a *= item.groupAlpha;
            s.silhouette = true;
            s.offset = shadow->EffectDistance();
            s.useOwnColors = false;
            if (g.shape) {
                Vector2 px = Linear(g.toScreen, s.offset);
                s.softness = std::max(2.0f, 0.5f * std::hypot(px.x, px.y));
            }
            if (s.color.a > 0.0f) Emit(g, s, nullptr);
        }
        if (color.a > 0.0f) {
            Style s;
            s.color = color;
            Emit(g, s, nullptr);
        }
        if (auto* shine = object.GetComponent<ui::Shine>();
            shine && shine->IsActiveAndEnabled() && shine->IsPlaying()) {
            Style s;
            s.color = shine->BandColor();
            s.color.a *= color.a;
            s.silhouette = true;
            s.useOwnColors = false;
            std::vector<Vector2> band = ShineBand(*shine, g.rect);
            if (s.color.a > 0.0f) Emit(g, s, &band);
        }
        return true;
    }

    static Vector2 Linear(const ui::Affine2& m, Vector2 v) { return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y}; }

    // The band at the shine's progress: a slanted strip entering at the left edge and leaving at the right.
    static std::vector<Vector2> ShineBand(const ui::Shine& shine, const ui::Rect& r) {
        float width = std::max(0.0f, shine.Width()) * r.width;
        float slant = std::tan(std::clamp(shine.Angle(), -80.0f, 80.0f) * kPi / 180.0f) * r.height * 0.5f;
        float reach = width * 0.5f + std::fabs(slant);
        float centre = r.x - reach + (r.width + 2.0f * reach) * std::clamp(shine.Progress(), 0.0f, 1.0f);
        float half = width * 0.5f;
        return {{centre - slant - half, r.y},
                {centre - slant + half, r.y},
                {centre + slant + half, r.YMax()},
                {centre + slant - half, r.YMax()}};
    }

    void SetClip(const SceneObject& object) {
        ScreenRect clip;
        bool clipped = ClipOf(object, clip);
        mBatch.SetClip(clipped, clip);
    }

    // The intersection of the viewports above `object` (not its own).
    bool ClipOf(const SceneObject& object, ScreenRect& out) {
        auto memo = mClips.find(&object);
        if (memo != mClips.end()) {
            out = memo->second.rect;
            return memo->second.clipped;
        }
        Clip clip;
        if (const SceneObject* parent = object.Parent()) {
            clip.clipped = ClipOf(*parent, clip.rect);
            auto viewport = mViewports.find(parent);
            if (viewport != mViewports.end()) {
                ScreenRect v{viewport->second.x, viewport->second.y, viewport->second.width, viewport->second.height};
                clip.rect = clip.clipped ? Intersect(clip.rect, v) : v;
                clip.clipped = true;
            }
        }
        mClips[&object] = clip;
        out = clip.rect;
        return clip.clipped;
    }

    static ScreenRect Intersect(ScreenRect a, ScreenRect b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    void BuildImage(const ui::Image& image, Drawn& g) {
        const std::string& sprite = image.Sprite();
        ui::Rect drawn = g.rect;
        UvMap uv;
        UiSource source = UiSource::None;
        if (const UiShape* shape = sprite.empty() ? nullptr : UiShapes::Find(sprite)) {
            g.shape = true;
            g.radius = shape->circle ? 1e30f : shape->radius;
            g.gradient = shape->gradient;
        } else if (!sprite.empty()) {
            const UiSpriteAtlas* atlas = mResources.sprites;
            const UiSpriteAtlas::Region* region = atlas ? atlas->Find(sprite) : nullptr;
            if (region != nullptr) {
                if (image.PreserveAspect()) drawn = Fit(g.rect, float(region->width) / float(region->height));
                uv = RegionMap(drawn, *atlas, *region, {0.0f, 0.0f, 1.0f, 1.0f});
                source = UiSource::Sprites;
            } else {
                ReportOnce("sprite:" + sprite,
                           "[UiPass] no sprite named \"" + sprite + "\"; drawn as a plain rectangle");
            }
        }
        const bool filled = image.GetType() == ui::Image::Type::Filled && image.FillAmount() < 1.0f;
        std::vector<Vector2> points = filled ? FillPolygon(image, drawn) : RectPoints(drawn);
        if (points.size() >= 3) g.pieces.push_back({std::move(points), uv, source, false, {}, g.shape && !filled});
    }

    void BuildRawImage(const ui::RawImage& raw, Drawn& g) {
        const std::string& name = raw.Texture();
        const ui::Rect uvRect = raw.UvRect();
        Piece piece{RectPoints(g.rect), {}, UiSource::None, false, {}, false};
        const UiSpriteAtlas* flags = mResources.flags;
        const UiSpriteAtlas::Region* region = flags && !name.empty() ? flags->Find(name) : nullptr;
        if (region != nullptr) {
            piece.uv = RegionMap(g.rect, *flags, *region, uvRect);
            piece.source = UiSource::Flags;
        } else if (UiTextureStore::Find(name) != nullptr) {
            // Stored images are uploaded rows top first, like the pages.
            piece.uv = UvMap::ForRect(g.rect, uvRect.x, 1.0f - uvRect.y, uvRect.width, -uvRect.height);
            piece.source = UiSource::Raw;
            mBatch.SetRawTexture(name);
        } else if (!name.empty()) {
            ReportOnce("texture:" + name, "[UiPass] no texture named \"" + name + "\"; drawn as a plain rectangle");
        }
        g.pieces.push_back(std::move(piece));
    }

    void BuildText(const ui::Text& text, Color color, Drawn& g) {
        FontAtlas* font = mResources.font;
        if (font == nullptr || text.GetText().empty()) return;
        UiTextLayout::Options options;
        options.rect = g.rect;
        options.alignment = text.Alignment();
        options.wrap = text.WrapLines();
        options.lineSpacing = text.LineSpacing();
        options.color = color;
        UiTextLayout::Result layout = UiTextLayout::Layout(*font, text.Runs(), options);
        const ui::FontStyle style = text.GetFontStyle();
        const bool bold = style == ui::FontStyle::Bold || style == ui::FontStyle::BoldAndItalic;
        const float slant =
            style == ui::FontStyle::Italic || style == ui::FontStyle::BoldAndItalic ? kItalicSlant : 0.0f;
        g.weight = bold ? kBoldWeight : 0.0f;
        for (const UiGlyphQuad& q : layout.quads) {
            Piece piece;
            const ui::Rect box{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0};
            piece.points = RectPoints(box);
            // Texel coordinates, top row first; the shader divides by the page's current size.
            piece.uv = UvMap::ForRect(box, float(q.atlasX), float(q.atlasY + q.atlasHeight), float(q.atlasWidth),
                                      -float(q.atlasHeight));
            if (slant != 0.0f) {
                // x moves by slant * (y - baseline); the texture follows: u(x, y) = u0(x - slant * (y - baseline)).
                for (Vector2& p : piece.points) p.x += slant * (p.y - q.baseline);
                piece.uv.ub = -piece.uv.ua * slant;
                piece.uv.uc += piece.uv.ua * slant * q.baseline;
            }
            piece.source = UiSource::Font;
            piece.hasColor = true;
            piece.color = q.color;
            g.pieces.push_back(std::move(piece));
        }
    }

    void Emit(const Drawn& g, const Style& style, const std::vector<Vector2>* band) {
        const ui::Affine2& m = g.toScreen;
        const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        const Vector2 centre = g.rect.Center();
        const float halfW = g.rect.width * 0.5f * sx, halfH = g.rect.height * 0.5f * sy;
        const float radius = g.shape ? std::min({g.radius * std::min(sx, sy), halfW, halfH}) : 0.0f;
        // Shapes get a one-pixel anti-aliased edge; plain rectangles keep hard, pixel-exact edges.
        const float softness = g.shape ? std::max(style.softness, 1.0f) : style.softness;
        std::vector<UiVertex> vertices;
        for (const Piece& piece : g.pieces) {
            std::vector<Vector2> points = piece.points;
            if (piece.wholeShape && band == nullptr && softness > 1.0f && sx > 0.0f && sy > 0.0f) {
                // A soft edge fades out past the rectangle: widen the quad by half the fade.
                float gx = 0.5f * softness / sx, gy = 0.5f * softness / sy;
                points =
                    RectPoints({g.rect.x - gx, g.rect.y - gy, g.rect.width + 2.0f * gx, g.rect.height + 2.0f * gy});
            }
            if (band != nullptr) {
                // The band is convex: clip by its four edges, as inward half-planes.
                const std::vector<Vector2>& b = *band;
                for (std::size_t i = 0; i < b.size() && points.size() >= 3; ++i) {
                    Vector2 e = b[(i + 1) % b.size()] - b[i];
                    Vector2 n{e.y, -e.x};  // outward for a counter-clockwise band
                    points = ClipHalfPlane(points, n, n.x * b[i].x + n.y * b[i].y);
                }
                if (points.size() < 3) continue;
            }
            Color base = piece.hasColor && style.useOwnColors ? piece.color : style.color;
            const float glyphTexels =
                sx > 0.0f && sy > 0.0f
                    ? 0.5f * (std::hypot(piece.uv.ua, piece.uv.va) / sx + std::hypot(piece.uv.ub, piece.uv.vb) / sy)
                    : 0.0f;
            int mode = int(piece.source) + (style.silhouette && piece.source != UiSource::None ? kSilhouette : 0);
            vertices.clear();
            for (Vector2 p : points) {
                Vector2 screen = m.Apply(p + style.offset);
                Vector2 uv = piece.uv.At(p);
                UiVertex v;
                v.x = screen.x;
                v.y = screen.y;
                v.u = uv.x;
                v.v = uv.y;
                v.localX = (p.x - centre.x) * sx;
                v.localY = (p.y - centre.y) * sy;
                v.halfWidth = halfW;
                v.halfHeight = halfH;
                // For glyphs the radius slot carries the outline's weight instead.
                v.radius = piece.source == UiSource::Font ? g.weight : radius;
                // For glyphs the softness slot carries atlas texels per screen pixel, the width of the edge's fade.
                v.softness = piece.source == UiSource::Font ? glyphTexels : softness;
                float shade = 1.0f;
                if (g.gradient != 0.0f && !style.silhouette && g.rect.height > 0.0f) {
                    shade = 1.0f + g.gradient * (2.0f * (p.y - g.rect.y) / g.rect.height - 1.0f);
                }
                v.r = ToByte(base.r * shade);
                v.g = ToByte(base.g * shade);
                v.b = ToByte(base.b * shade);
                v.a = ToByte(base.a);
                v.mode = float(mode);
                vertices.push_back(v);
            }
            mBatch.AddPolygon(vertices.data(), int(vertices.size()));
        }
    }

    struct Clip {
        bool clipped = false;
        ScreenRect rect;
    };

    const World& mWorld;
    const UiGeometry::Resources& mResources;
    UiBatch& mBatch;
    std::unordered_set<std::string>& mReported;
    std::unordered_map<const ui::Graphic*, Color> mTints;
    std::unordered_map<const SceneObject*, ui::Rect> mViewports;
    std::unordered_map<const SceneObject*, Clip> mClips;
};

}  // namespace

int UiGeometry::Build(const World& world, const Resources& resources, UiBatch& batch) {
    batch.Clear();
    Builder builder(world, resources, batch, mReported);
    return builder.Run();
}

}  // namespace engine::render
