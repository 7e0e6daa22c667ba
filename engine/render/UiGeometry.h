#pragma once
// Turns the UI of a world (engine::ui::DrawList, back to front) into one UiBatch, without GL:
// - Image: no sprite, or a name nothing knows (logged once), draws a plain rectangle of its colour; a shape
//   name (UiShapes) a rounded rectangle; an icon name a picture from the icon page. Simple, Sliced and Tiled
//   draw the whole picture (icons carry no borders; shapes need none); Filled cuts it horizontally,
//   vertically or radially (Radial360), for shapes too. PreserveAspect fits icons by their pixel ratio.
// - RawImage: a flag by country code from the flag page, else an image from UiTextureStore, else a plain
//   rectangle (logged once); UvRect picks the part shown.
// - Text: the runs of Text::Runs() through UiTextLayout and the font page, in the one UI font (Text::Font is
//   not read); Bold thickens the outline, Italic leans the glyphs by a fifth of their height.
// - Colour: the graphic's colour times the tint of a Selectable targeting it (Selectable::CurrentTint), its
//   alpha times the canvas groups' (DrawItem::groupAlpha).
// - Shadow: the same shapes drawn first, moved by the effect distance (local units), in the effect colour;
//   shapes' shadows get a soft edge of half the distance (at least 2 px) for a drop-shadow look.
// - Shine: while playing, the band clipped to the graphic, in the band colour, over its shapes or ink.
// - ScrollRect: everything under a viewport is clipped to the viewport's screen bounds.
// Main thread only; the batch is valid until the next Build.
#include <string>
#include <unordered_set>

namespace engine {
class World;
}

namespace engine::render {

class FontAtlas;
class UiBatch;
class UiSpriteAtlas;

class UiGeometry {
public:
    struct Resources {
        FontAtlas* font = nullptr;  // null: text draws nothing
        const UiSpriteAtlas* sprites = nullptr;
        const UiSpriteAtlas* flags = nullptr;
    };

    // Replaces the batch's contents with the world's UI. Returns how many graphics it drew.
    int Build(const World& world, const Resources& resources, UiBatch& batch);

private:
    std::unordered_set<std::string> mReported;  // missing sprite and texture names, logged once each
};

}  // namespace engine::render
