#pragma once
// The UI's triangles for one frame: one vertex array, one index array and the few draw commands that split
// them. All icons, flags, shapes and text share one draw; a new command starts only where the raw texture
// (a RawImage's picture from UiTextureStore) or the clip rectangle (a scroll view's viewport) changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Screen.h"

namespace engine::render {

// What a vertex's fragment samples; the UI shader switches on it.
enum class UiSource : std::uint8_t {
    None = 0,     // the colour alone (plain and rounded rectangles)
    Sprites = 1,  // the icon page (uv 0..1)
    Font = 2,     // the glyph page's distance field (uv in texels)
    Flags = 3,    // the flag page (uv 0..1)
    Raw = 4,      // the command's raw texture (uv 0..1)
};

struct UiVertex {
    float x = 0.0f;  // screen pixels, origin bottom-left
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float localX = 0.0f;  // from the shape's centre, pixels, in the shape's own axes
    float localY = 0.0f;
    float halfWidth = 0.0f;  // the shape's half size, pixels
    float halfHeight = 0.0f;
    float radius = 0.0f;    // corner radius, pixels; with softness 0 and radius 0 the edge is hard. Glyphs: the
                            // outline's outward shift in distance-field units (bold)
    float softness = 0.0f;  // width of the edge's fade, pixels (anti-aliasing or a soft shadow). Glyphs: atlas
                            // texels per screen pixel
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // straight alpha
    float mode = 0.0f;  // UiSource value + 8 when only the source's alpha is used (shadows, shine)
};

struct UiDrawCommand {
    std::string rawTexture;  // empty: none bound
    bool clipped = false;
    ScreenRect clip;  // pixels, origin bottom-left, when clipped
    int firstIndex = 0;
    int indexCount = 0;
};

class UiBatch {
public:
    void Clear();
    // State for the triangles that follow.
    void SetRawTexture(const std::string& name);
    void SetClip(bool clipped, ScreenRect clip);
    // A convex polygon as a triangle fan, `count` >= 3.
    void AddPolygon(const UiVertex* vertices, int count);

    // Whether any triangle samples `source` (a page can be read when first needed).
    bool Uses(UiSource source) const { return (mSources & (1u << unsigned(source))) != 0; }
    const std::vector<UiVertex>& Vertices() const { return mVertices; }
    const std::vector<std::uint32_t>& Indices() const { return mIndices; }
    // Commands with at least one triangle, in draw order.
    std::vector<UiDrawCommand> Commands() const;

private:
    UiDrawCommand& Current();

    std::vector<UiVertex> mVertices;
    std::vector<std::uint32_t> mIndices;
    std::vector<UiDrawCommand> mCommands;
    std::string mRawTexture;
    bool mClipped = false;
    ScreenRect mClip;
    unsigned mSources = 0;  // bit per UiSource
};

}  // namespace engine::render
