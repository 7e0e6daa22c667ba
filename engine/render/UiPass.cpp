/*
 * Draws the batch that UiGeometry builds from a world, using one shader program, one vertex array
 * and four texture units. Initialize has to run first, with a GL context current; until it has
 * made a working program, Draw returns without drawing. Each Draw builds the batch, then brings
 * the font and flag textures up to date, uploads vertices and indices, and issues one indexed draw
 * per command. GL names and the caches that decide when to upload again live in State, which
 * deletes its GL objects when the pass is destroyed.
 */
#include "engine/render/UiPass.h"

// The browser's WebGL2 is GLES 3.0 as emscripten declares it; elsewhere libepoxy loads the entry points.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlDevice.h"
#include "engine/render/StartupAssets.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiSpriteAtlas.h"
#include "engine/render/UiTextureStore.h"

namespace engine::render {

namespace {

// Positions arrive in screen pixels with y up: on a screen 800 wide, x = 400 becomes 400 / 800 * 2
// - 1 = 0, the middle. vMode is flat because it carries an integer code that must not be blended
// across a triangle. The locations must match the attribute table in Initialize.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec2 aShape;
layout(location = 5) in vec4 aColor;
layout(location = 6) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vShape;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures with mip chains (icons, raw images) are sampled before the branches, where their implicit
// derivatives are defined; the glyph and flag pages have no mip chain and are read at level 0 inside them. Glyphs
// bring their fade width (texels per pixel) from the vertex. No explicit derivatives: on a software rasteriser
// each costs compile time at the first frame.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vShape;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uSprites;
uniform sampler2D uFont;
uniform sampler2D uFlags;
uniform sampler2D uRaw;
uniform vec2 uFontSize;
uniform float uSpread;
out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    int mode = int(vMode + 0.5);
    bool silhouette = mode >= 8;
    int source = silhouette ? mode - 8 : mode;
    vec4 sprite = texture(uSprites, vUv);
    vec4 raw = texture(uRaw, vUv);
    vec4 tex = vec4(1.0);
    if (source == 1) {
        tex = sprite;
    } else if (source == 2) {
        float d = textureLod(uFont, vUv / uFontSize, 0.0).r;
        // One screen pixel of fade: texels per pixel over the field's full range of 2 * spread texels.
        float w = max(vShape.y / (4.0 * uSpread), 1e-4);
        float edge = 0.5 - vShape.x;  // a bold weight moves the outline outwards
        tex = vec4(1.0, 1.0, 1.0, smoothstep(edge - w, edge + w, d));
    } else if (source == 3) {
        tex = textureLod(uFlags, vUv, 0.0);
    } else if (source == 4) {
        tex = raw;
    }
    float coverage = 1.0;
    if (source != 2 && (vShape.x > 0.0 || vShape.y > 0.0)) {
        float dist = RoundedBox(vLocal, vHalf, vShape.x);
        coverage = clamp(0.5 - dist / max(vShape.y, 1e-3), 0.0, 1.0);
    }
    vec3 rgb = silhouette ? vColor.rgb : vColor.rgb * tex.rgb;
    fragColor = vec4(rgb, vColor.a * tex.a * coverage);
}
)";

// The GL copy of one UiTextureStore image. A texture of 0 means none has been made; the revision
// tells which state of the store's pixels it holds.
struct StoredTexture {
    unsigned texture = 0;
    int revision = 0;
};

}  // namespace

struct UiPass::State {
    Options options;
    // Borrowed, and null until Initialize; the uploads below go through it.
    GlDevice* device = nullptr;
    // Stays 0 if the shaders fail to build, which is what Draw tests before doing anything.
    unsigned program = 0;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int uScreen = -1;
    int uFontSize = -1;
    UiSpriteAtlas sprites;
    UiSpriteAtlas flags;
    unsigned spritesTexture = 0;
    unsigned flagsTexture = 0;
    std::string flagsPng;
    bool flagsTried = false;  // the flag page is read the first time a flag is drawn
    unsigned fontTexture = 0;
    // Revision of the font page last uploaded; -1 until the first upload.
    int fontRevision = -1;
    int fontHeight = 0;
    std::unordered_map<std::string, StoredTexture> stored;
    // Kept across frames because it remembers which missing names were already logged; a new one
    // per frame would log them every frame.
    UiGeometry geometry;
    UiBatch batch;
    int lastDrawCalls = 0;
    int lastGraphics = 0;

    // Can run without Initialize ever having been called: the names are then still 0, and the
    // static delete calls do not need `device`.
    ~State() {
        GlDevice::DeleteProgram(program);
        GlDevice::DeleteVertexArray(vertexArray);
        GlDevice::DeleteBuffer(vertexBuffer);
        GlDevice::DeleteBuffer(indexBuffer);
        GlDevice::DeleteTexture(spritesTexture);
        GlDevice::DeleteTexture(flagsTexture);
        GlDevice::DeleteTexture(fontTexture);
        for (auto& entry : stored) GlDevice::DeleteTexture(entry.second.texture);
    }

    // Returns 0 for an atlas without pixels. The texture has no mip chain, in keeping with the
    // shader's reads at level 0.
    unsigned UploadPage(const UiSpriteAtlas& atlas) const {
        if (atlas.Pixels().Empty()) return 0;
        return device->CreateTexture(atlas.Width(), atlas.Height(), TextureFormat::Rgba8, atlas.Pixels().rgba.data(),
                                     TextureFilter::Linear, TextureWrap::Clamp);
    }

    void UpdateFont(FontAtlas& font) {
        if (font.Revision() == fontRevision) return;
        // A texture's size is fixed when it is created, so a page whose height changed needs a new
        // one; at the same height the whole page is written over the old pixels.
        if (fontTexture == 0 || font.Height() != fontHeight) {
            GlDevice::DeleteTexture(fontTexture);
            fontTexture = device->CreateTexture(font.Width(), font.Height(), TextureFormat::R8, font.Pixels().data(),
                                                TextureFilter::Linear, TextureWrap::Clamp);
            fontHeight = font.Height();
        } else {
            device->UpdateTexture(fontTexture, 0, 0, font.Width(), font.Height(), TextureFormat::R8,
                                  font.Pixels().data());
        }
        fontRevision = font.Revision();
    }

    // Called while Draw walks the commands, so images are uploaded the first time they are drawn.
    // The caller binds the result, 0 included.
    unsigned StoredTextureOf(const std::string& name) {
        const UiTextureStore::Entry* entry = UiTextureStore::Find(name);
        if (entry == nullptr) {
            // Removed from the store since the batch was built: let its texture go.
            auto gone = stored.find(name);
            if (gone != stored.end()) {
                GlDevice::DeleteTexture(gone->second.texture);
                stored.erase(gone);
            }
            return 0;
        }
        // A new name gets an empty slot here, whose texture of 0 forces the upload below.
        StoredTexture& slot = stored[name];
        if (slot.texture == 0 || slot.revision != entry->revision) {
            // Replaced rather than updated in place, since the new revision may have another width
            // or height.
            GlDevice::DeleteTexture(slot.texture);
            slot.texture =
                device->CreateTexture(entry->image.width, entry->image.height, TextureFormat::Rgba8,
                                      entry->image.rgba.data(), TextureFilter::LinearMipmap, TextureWrap::Clamp);
            slot.revision = entry->revision;
        }
        return slot.texture;
    }
};

// Without the build-time macro the folder is relative, so it depends on the working directory.
std::string UiPass::DefaultAssetsFolder() {
#ifdef TARVELO_UI_ASSETS_DIR
    return TARVELO_UI_ASSETS_DIR;
#else
    return "assets";
#endif
}

UiPass::UiPass(Options options) : mState(std::make_unique<State>()) {
    // The folder of preloaded assets wins over one given by name, and the default is used only if
    // both leave it empty.
    if (options.assets) options.assetsFolder = options.assets->AssetsFolder();
    if (options.assetsFolder.empty()) options.assetsFolder = DefaultAssetsFolder();
    mState->options = std::move(options);
}

// Defaulted here because State must be a complete type where the pointer to it is destroyed.
UiPass::~UiPass() = default;

void UiPass::Initialize(GlDevice& device) {
    State& s = *mState;
    s.device = &device;
    const std::string ui = s.options.assetsFolder + "/Ui/";
    FontAtlas::SetSearchFolders({s.options.assetsFolder + "/Fonts"});
    FontAtlas::Default();
    UiIconPage icons =
        s.options.assets ? s.options.assets->TakeIconPage() : UiIconPage::Load(s.options.assetsFolder);
    // Only the atlas is moved out; `levels` is still needed for the texture below.
    s.sprites = std::move(icons.atlas);
    // Icons are baked at 128 px and shown at a third to a half of that: mipmapped.
    if (!icons.levels.empty()) s.spritesTexture = device.CreateTexture(icons.levels, TextureWrap::Clamp);
    // Only the leaderboard shows flags: their page (the largest) waits until one is drawn.
    s.flags = UiSpriteAtlas::LoadManifest(ui + "flags.txt");
    // The manifest is enough for UiGeometry to find and place flags; Draw loads the pixels from
    // this path.
    s.flagsPng = ui + "flags.png";

    s.program = device.CreateProgram("UiPass", kVertexShader, kFragmentShader);
    if (s.program == 0) return;
    s.uScreen = GlDevice::UniformLocation(s.program, "uScreen");
    s.uFontSize = GlDevice::UniformLocation(s.program, "uFontSize");
    // glUniform calls act on the program in use. The units set here must match the order in which
    // Draw binds the textures.
    glUseProgram(s.program);
    glUniform1i(GlDevice::UniformLocation(s.program, "uSprites"), 0);
    glUniform1i(GlDevice::UniformLocation(s.program, "uFont"), 1);
    glUniform1i(GlDevice::UniformLocation(s.program, "uFlags"), 2);
    glUniform1i(GlDevice::UniformLocation(s.program, "uRaw"), 3);
    glUniform1f(GlDevice::UniformLocation(s.program, "uSpread"), float(FontAtlas::kSpreadPixels));
    glUseProgram(0);

    s.vertexArray = device.CreateVertexArray();
    glBindVertexArray(s.vertexArray);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this one must still be bound when the attribute loop runs.
    s.vertexBuffer = device.CreateVertexBuffer(sizeof(UiVertex) * 1024, nullptr, BufferUsage::Stream);
    s.indexBuffer = device.CreateIndexBuffer(sizeof(std::uint32_t) * 1536, nullptr, BufferUsage::Stream);
    const auto stride = GLsizei(sizeof(UiVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    struct Attribute {
        GLuint location;
        GLint size;
        GLenum type;
        GLboolean normalized;
        std::size_t offset;
    };
    // Each row reads `size` consecutive values from its offset, so pairs such as x and y, or
    // radius and softness, must stay adjacent in UiVertex. Colour bytes are normalized: 255
    // reaches the shader as 1.0.
    const Attribute attributes[] = {
        {0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x)},
        {1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u)},
        {2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, localX)},
        {3, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, halfWidth)},
        {4, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, radius)},
        {5, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, r)},
        {6, 1, GL_FLOAT, GL_FALSE, offsetof(UiVertex, mode)},
    };
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized, stride, at(a.offset));
    }
    // Unbound first, so that later index buffer or attribute calls cannot alter it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void UiPass::Draw(const FrameContext& frame) {
    State& s = *mState;
    // Reset before the early returns, so a skipped frame does not report the previous frame's
    // numbers.
    s.lastDrawCalls = 0;
    s.lastGraphics = 0;
    if (s.program == 0 || frame.width <= 0 || frame.height <= 0) return;
    FontAtlas* font = FontAtlas::Default();
    UiGeometry::Resources resources{font, &s.sprites, &s.flags};
    s.lastGraphics = s.geometry.Build(frame.world, resources, s.batch);
    const std::vector<UiDrawCommand> commands = s.batch.Commands();
    if (commands.empty()) return;
    // After the build: laying text out may have added glyphs to the page.
    if (font != nullptr) s.UpdateFont(*font);
    if (s.batch.Uses(UiSource::Flags) && !s.flagsTried) {
        // Set before the load, so a missing or broken file is tried once and not on every frame.
        s.flagsTried = true;
        // Flags are baked near the size rows show them at, so no mip chain: it would double the first
        // leaderboard frame's hitch on llvmpipe for no visible gain.
        if (s.flags.LoadPixels(s.flagsPng)) s.flagsTexture = s.UploadPage(s.flags);
    }

    const int before = frame.device.DrawCalls();
    glUseProgram(s.program);
    glUniform2f(s.uScreen, float(frame.width), float(frame.height));
    // Glyph uvs are in texels and the shader divides by this size, so glyphs laid out before the
    // page grew still land correctly. Without a font the height is 1, to keep the divisor from
    // being zero.
    glUniform2f(s.uFontSize, float(FontAtlas::kWidth), float(font != nullptr ? font->Height() : 1));
    glBindVertexArray(s.vertexArray);
    frame.device.UpdateVertexBuffer(s.vertexBuffer, s.batch.Vertices().size() * sizeof(UiVertex),
                                    s.batch.Vertices().data(), BufferUsage::Stream);
    // The index buffer binding is part of the vertex array's state, so this must come after the
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(s.batch.Indices().size() * sizeof(std::uint32_t)),
                 s.batch.Indices().data(), GL_STREAM_DRAW);
    const unsigned textures[] = {s.spritesTexture, s.fontTexture, s.flagsTexture};
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
    // Unit 3 stays active for the whole loop, so binding or creating raw textures there leaves the
    // three pages on units 0 to 2 alone.
    glActiveTexture(GL_TEXTURE3);
    for (const UiDrawCommand& command : commands) {
        glBindTexture(GL_TEXTURE_2D, command.rawTexture.empty() ? 0 : s.StoredTextureOf(command.rawTexture));
        if (command.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered edge pixels are kept: x = 10.4 with width
            // 20.2 ends at 30.6 and gives pixels 10 to 31, a width of 21. The batch and glScissor
            // both count y from the bottom, so nothing is flipped.
            const auto x0 = GLint(std::floor(command.clip.x)), y0 = GLint(std::floor(command.clip.y));
            const auto x1 = GLint(std::ceil(command.clip.x + command.clip.width));
            const auto y1 = GLint(std::ceil(command.clip.y + command.clip.height));
            // glScissor rejects negative sizes; an empty clip gets a size of zero or more.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The offset is in bytes: a first index of 6 becomes 24.
        frame.device.DrawIndexedTriangles(command.indexCount, IndexType::U32,
                                          std::size_t(command.firstIndex) * sizeof(std::uint32_t));
    }
    // The scissor test also limits glClear, so leaving it on would crop later clears.
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // The device's counter runs on across passes, so only the difference belongs to this one.
    s.lastDrawCalls = frame.device.DrawCalls() - before;
}

int UiPass::LastDrawCalls() const {
    return mState->lastDrawCalls;
}
// Counts graphics that yielded pieces, even if nothing reached the batch: one that passes Draws()
// with colour alpha 0 in a visible group is still counted.
int UiPass::LastGraphics() const {
    return mState->lastGraphics;
}

}  // namespace engine::render
