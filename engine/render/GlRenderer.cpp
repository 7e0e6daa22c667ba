#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ArenaShaders.h"
#include "engine/render/CubeMesh.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/InstancedMesh.h"
#include "engine/render/LabelBatch.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SceneDrawList.h"

namespace engine::render {

namespace {

// The look of the arena's light and sky. Colours in display (sRGB) values.
constexpr Vector3 kLightDirection{-0.38f, 0.86f, -0.34f};  // towards the light: above, left, behind the camera
// The floor direction in which contact shadows drift: away from the light.
constexpr Vector3 kShadowDrift{0.6f, 0.0f, 0.5f};
constexpr float kLightColor[3] = {0.50f, 0.48f, 0.45f};
constexpr float kSkyAmbient[3] = {0.66f, 0.67f, 0.72f};
constexpr float kGroundAmbient[3] = {0.50f, 0.48f, 0.52f};
constexpr float kSkyTop[3] = {0.42f, 0.62f, 0.93f};
constexpr float kSkyBottom[3] = {0.78f, 0.87f, 0.98f};
// The glyph halo: dark, a third opaque.
constexpr float kLabelHalo[4] = {0.05f, 0.04f, 0.08f, 0.32f};

MeshInstance MakeInstance(const Matrix4& model, Color color, Vector2 offset) {
    MeshInstance i{};
    std::copy(model.m, model.m + 16, i.model);
    i.color[0] = color.r;
    i.color[1] = color.g;
    i.color[2] = color.b;
    i.color[3] = color.a;
    // Whole repeats dropped: the scroll offset only grows, and large texture coordinates lose precision.
    i.extra[0] = offset.x - std::floor(offset.x);
    i.extra[1] = offset.y - std::floor(offset.y);
    return i;
}

struct LitProgram {
    unsigned program = 0;
    int viewProjection = -1;
    int lightDirection = -1;
    int lightColor = -1;
    int skyAmbient = -1;
    int groundAmbient = -1;
    int cameraPosition = -1;
    int texture = -1;
};

struct SpriteProgram {
    unsigned program = 0;
    int viewProjection = -1;
    int uvScale = -1;
    int texture = -1;
    int halo = -1;
};

// A run of sprite vertices drawn with one texture.
struct SpriteRun {
    unsigned texture = 0;
    int first = 0;
    int count = 0;
};

}  // namespace

struct GlRenderer::State {
    explicit State(const Options& o) : options(o), device(o.profile) {}

    Options options;
    GlDevice device;
    LitProgram cubeProgram;
    LitProgram environmentProgram;
    LitProgram shellProgram;
    SpriteProgram sprite;
    SpriteProgram label;
    unsigned background = 0;
    int backgroundTop = -1;
    int backgroundBottom = -1;
    unsigned emptyVertexArray = 0;

    InstancedMesh cube;
    InstancedMesh shell;
    InstancedMesh box;
    InstancedMesh plane;
    unsigned spriteVertexArray = 0;
    unsigned spriteBuffer = 0;

    std::unordered_map<std::string, unsigned> textures;
    unsigned fontTexture = 0;
    int fontTextureHeight = 0;
    int fontRevision = -1;

    // The multisampled target and its size; 0 when drawing straight into the window.
    unsigned msaaFramebuffer = 0;
    unsigned msaaColor = 0;
    unsigned msaaDepth = 0;
    // GLES resolves a multisampled image only into a target of the same format, which the window's may not
    // be: there the image goes through a plain RGBA8 target first.
    unsigned resolveFramebuffer = 0;
    unsigned resolveColor = 0;
    int samples = 0;
    int targetWidth = 0;
    int targetHeight = 0;

    std::vector<std::unique_ptr<RenderPass>> passes;
    SceneDrawList scene;
    std::vector<MeshInstance> instances;
    std::vector<SpriteVertex> spriteVertices;
    std::vector<SpriteRun> decalRuns;
    SpriteRun particleRun;
    SpriteRun labelRun;
    FrameStats stats;
    std::string capturePath;
    int lastWidth = 0;
    int lastHeight = 0;

    bool Initialize();
    void Release();
    void ReleaseTarget();
    void Resolve(int width, int height);
    bool EnsureTarget(int width, int height);
    unsigned Texture(std::string_view name);
    void UploadFont(FontAtlas& atlas);

    void DrawBackground(bool depthTested);
    void DrawArena(Camera& camera, int width, int height);
    void UseLit(const LitProgram& program, const Matrix4& viewProjection, Vector3 cameraPosition);
    void BuildSprites(Vector3 cameraPosition, Vector3 right, Vector3 up);
    void DrawSpriteRun(const SpriteRun& run);
};

bool GlRenderer::State::Initialize() {
    const std::string litVertex = shaders::kLitVertex;
    const std::string litFragment = shaders::kLitFragment;
    struct Variant {
        LitProgram* program;
        const char* label;
        const char* define;
    };
    for (const Variant& variant : {Variant{&cubeProgram, "cube", "#define CUBE\n"},
                                   Variant{&environmentProgram, "environment", "#define ENVIRONMENT\n"},
                                   Variant{&shellProgram, "shell", "#define SHELL\n"}}) {
        LitProgram& p = *variant.program;
        p.program = device.CreateProgram(variant.label, variant.define + litVertex, variant.define + litFragment);
        if (p.program == 0) return false;
        p.viewProjection = GlDevice::UniformLocation(p.program, "uViewProjection");
        p.lightDirection = GlDevice::UniformLocation(p.program, "uLightDirection");
        p.lightColor = GlDevice::UniformLocation(p.program, "uLightColor");
        p.skyAmbient = GlDevice::UniformLocation(p.program, "uSkyAmbient");
        p.groundAmbient = GlDevice::UniformLocation(p.program, "uGroundAmbient");
        p.cameraPosition = GlDevice::UniformLocation(p.program, "uCameraPosition");
        p.texture = GlDevice::UniformLocation(p.program, "uTexture");
    }
    sprite.program = device.CreateProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
    label.program = device.CreateProgram("label", shaders::kSpriteVertex, shaders::kLabelFragment);
    background = device.CreateProgram("background", shaders::kBackgroundVertex, shaders::kBackgroundFragment);
    if (sprite.program == 0 || label.program == 0 || background == 0) return false;

    for (SpriteProgram* p : {&sprite, &label}) {
        p->viewProjection = GlDevice::UniformLocation(p->program, "uViewProjection");
        p->uvScale = GlDevice::UniformLocation(p->program, "uUvScale");
        p->texture = GlDevice::UniformLocation(p->program, "uTexture");
        p->halo = GlDevice::UniformLocation(p->program, "uHalo");
    }
    backgroundTop = GlDevice::UniformLocation(background, "uTop");
    backgroundBottom = GlDevice::UniformLocation(background, "uBottom");

    const MeshData rounded = CubeMesh::NumberedCube();
    cube.Create(device, rounded);
    shell.Create(device, rounded);
    box.Create(device, CubeMesh::Box());
    plane.Create(device, CubeMesh::Plane());

    emptyVertexArray = device.CreateVertexArray();
    spriteVertexArray = device.CreateVertexArray();
    glBindVertexArray(spriteVertexArray);
    spriteBuffer = device.CreateVertexBuffer(sizeof(SpriteVertex) * 6 * 64, nullptr, BufferUsage::Stream);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, r)));
    glBindVertexArray(0);

    struct Made {
        const char* name;
        Image image;
        TextureFilter filter;
        TextureWrap wrap;
    };
    const Made made[] = {
        {"Rainbow", ProceduralTextures::Rainbow(), TextureFilter::LinearMipmap, TextureWrap::Repeat},
        {"Boom", ProceduralTextures::Boom(), TextureFilter::LinearMipmap, TextureWrap::Repeat},
        {"Warning", ProceduralTextures::Warning(), TextureFilter::LinearMipmap, TextureWrap::Clamp},
        {"Director", ProceduralTextures::Director(), TextureFilter::LinearMipmap, TextureWrap::Repeat},
        {"Shadow", ProceduralTextures::Shadow(), TextureFilter::Linear, TextureWrap::Clamp},
        {"Particles", ProceduralTextures::Particles(), TextureFilter::Linear, TextureWrap::Clamp},
        {"SoftRect", ProceduralTextures::SoftRect(), TextureFilter::Linear, TextureWrap::Clamp},
    };
    for (const Made& m : made) {
        textures[m.name] = device.CreateTexture(m.image.width, m.image.height, TextureFormat::Rgba8,
                                                m.image.rgba.data(), m.filter, m.wrap);
    }
    return true;
}

void GlRenderer::State::Release() {
    passes.clear();
    for (LitProgram* p : {&cubeProgram, &environmentProgram, &shellProgram}) GlDevice::DeleteProgram(p->program);
    GlDevice::DeleteProgram(sprite.program);
    GlDevice::DeleteProgram(label.program);
    GlDevice::DeleteProgram(background);
    for (InstancedMesh* m : {&cube, &shell, &box, &plane}) m->Release();
    GlDevice::DeleteVertexArray(emptyVertexArray);
    GlDevice::DeleteVertexArray(spriteVertexArray);
    GlDevice::DeleteBuffer(spriteBuffer);
    for (auto& [name, texture] : textures) GlDevice::DeleteTexture(texture);
    textures.clear();
    GlDevice::DeleteTexture(fontTexture);
    ReleaseTarget();
}

void GlRenderer::State::ReleaseTarget() {
    for (unsigned* framebuffer : {&msaaFramebuffer, &resolveFramebuffer}) {
        if (*framebuffer != 0) glDeleteFramebuffers(1, framebuffer);
        *framebuffer = 0;
    }
    for (unsigned* renderbuffer : {&msaaColor, &msaaDepth, &resolveColor}) {
        if (*renderbuffer != 0) glDeleteRenderbuffers(1, renderbuffer);
        *renderbuffer = 0;
    }
}

bool GlRenderer::State::EnsureTarget(int width, int height) {
    if (samples <= 1) return false;
    if (msaaFramebuffer != 0 && width == targetWidth && height == targetHeight) return true;
    if (msaaFramebuffer == 0) {
        glGenFramebuffers(1, &msaaFramebuffer);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        if (device.IsGles()) {
            glGenFramebuffers(1, &resolveFramebuffer);
            glGenRenderbuffers(1, &resolveColor);
        }
    }
    if (resolveFramebuffer != 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("[Renderer] no multisampled target (status " + std::to_string(status) +
                     "): drawing without antialiasing");
        ReleaseTarget();
        samples = 0;
        return false;
    }
    targetWidth = width;
    targetHeight = height;
    return true;
}

unsigned GlRenderer::State::Texture(std::string_view name) {
    auto it = textures.find(std::string(name));
    return it != textures.end() ? it->second : textures["SoftRect"];
}

void GlRenderer::State::UploadFont(FontAtlas& atlas) {
    if (atlas.Revision() == fontRevision && fontTexture != 0) return;
    if (fontTexture == 0 || atlas.Height() != fontTextureHeight) {
        GlDevice::DeleteTexture(fontTexture);
        fontTexture = device.CreateTexture(atlas.Width(), atlas.Height(), TextureFormat::R8, atlas.Pixels().data(),
                                           TextureFilter::LinearMipmap, TextureWrap::Clamp);
        fontTextureHeight = atlas.Height();
    } else {
        device.UpdateTexture(fontTexture, 0, 0, atlas.Width(), atlas.Height(), TextureFormat::R8, atlas.Pixels().data());
    }
    fontRevision = atlas.Revision();
}

void GlRenderer::State::Resolve(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (resolveFramebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::State::DrawBackground(bool depthTested) {
    // At the far plane: with the depth test it fills only what the arena left empty.
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(background);
    glUniform3fv(backgroundTop, 1, kSkyTop);
    glUniform3fv(backgroundBottom, 1, kSkyBottom);
    glBindVertexArray(emptyVertexArray);
    device.DrawTriangles(0, 3);
}

void GlRenderer::State::UseLit(const LitProgram& p, const Matrix4& viewProjection, Vector3 cameraPosition) {
    glUseProgram(p.program);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    const Vector3 light = kLightDirection.Normalized();
    glUniform3f(p.lightDirection, light.x, light.y, light.z);
    glUniform3fv(p.lightColor, 1, kLightColor);
    glUniform3fv(p.skyAmbient, 1, kSkyAmbient);
    glUniform3fv(p.groundAmbient, 1, kGroundAmbient);
    glUniform3f(p.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform1i(p.texture, 0);
}

void GlRenderer::State::BuildSprites(Vector3 cameraPosition, Vector3 right, Vector3 up) {
    spriteVertices.clear();
    decalRuns.clear();
    auto quad = [this](Vector3 centre, Vector3 ax, Vector3 az, float u1, float v1, Color c) {
        const float a = c.a;
        const Vector3 corners[4] = {centre - ax - az, centre + ax - az, centre + ax + az, centre - ax + az};
        const float us[4] = {0.0f, u1, u1, 0.0f};
        const float vs[4] = {0.0f, 0.0f, v1, v1};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            spriteVertices.push_back({corners[k].x, corners[k].y, corners[k].z, us[k], vs[k], c.r * a, c.g * a, c.b * a, a});
        }
    };
    auto beginRun = [this](unsigned texture) {
        if (!decalRuns.empty() && decalRuns.back().texture == texture) return;
        decalRuns.push_back({texture, static_cast<int>(spriteVertices.size()), 0});
    };
    auto endRun = [this] {
        if (!decalRuns.empty()) decalRuns.back().count = static_cast<int>(spriteVertices.size()) - decalRuns.back().first;
    };

    // Floor sprites, in scene order, grouped into runs of one texture.
    for (const SpriteDraw& s : scene.sprites) {
        beginRun(Texture(s.sprite));
        const Vector3 centre = s.model.TransformPoint(Vector3::Zero());
        const Vector3 ax = s.model.TransformVector({0.5f, 0.0f, 0.0f});
        const Vector3 az = s.model.TransformVector({0.0f, 0.0f, 0.5f});
        // The aim guide's dots keep their spacing however long the guide is: its tile is half a unit long.
        const float v1 = s.sprite == "Director" ? az.Magnitude() * 2.0f / 0.5f : 1.0f;
        quad(centre, ax, az, 1.0f, v1, s.color);
        endRun();
    }
    // A soft shadow under every cube, turned with the cube's heading, fainter and wider as it rises.
    if (!scene.cubes.empty()) {
        beginRun(Texture("Shadow"));
        for (const CubeDraw& c : scene.cubes) {
            const Vector3 centre = c.model.TransformPoint(Vector3::Zero());
            const float size = c.model.Column(1).Magnitude();
            const float height = std::max(0.0f, centre.y - size * 0.5f);
            const float fade = Mathf::Clamp01(1.0f - height / 3.0f);
            if (fade <= 0.0f || c.color.a <= 0.0f) continue;
            Vector3 heading = c.model.Column(0);
            heading.y = 0.0f;
            heading = heading.Normalized();
            if (heading.SqrMagnitude() < 0.5f) heading = Vector3::Right();
            const Vector3 side{-heading.z, 0.0f, heading.x};
            const float half = size * (0.8f + 0.25f * height);
            // Pushed a little away from the light, more the higher the cube.
            const Vector3 drift = kShadowDrift * (size * 0.15f + height * 0.3f);
            quad({centre.x + drift.x, 0.004f, centre.z + drift.z}, heading * half, side * half, 1.0f, 1.0f,
                 {0.0f, 0.0f, 0.0f, 0.5f * fade * c.color.a});
        }
        endRun();
    }

    labelRun = {fontTexture, static_cast<int>(spriteVertices.size()), 0};
    if (FontAtlas* atlas = FontAtlas::Default(); atlas != nullptr && !scene.labels.empty()) {
        stats.labels = LabelBatch::Build(scene.labels, *atlas, cameraPosition, spriteVertices);
        UploadFont(*atlas);
        labelRun.texture = fontTexture;
    }
    labelRun.count = static_cast<int>(spriteVertices.size()) - labelRun.first;

    particleRun = {Texture("Particles"), static_cast<int>(spriteVertices.size()), 0};
    stats.particles = ParticleSystem::Build(scene.emitters, right, up, spriteVertices);
    particleRun.count = static_cast<int>(spriteVertices.size()) - particleRun.first;

    if (!spriteVertices.empty()) {
        device.UpdateVertexBuffer(spriteBuffer, spriteVertices.size() * sizeof(SpriteVertex), spriteVertices.data(),
                                  BufferUsage::Stream);
    }
}

void GlRenderer::State::DrawSpriteRun(const SpriteRun& run) {
    if (run.count <= 0 || run.texture == 0) return;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    device.DrawTriangles(run.first, run.count);
}

void GlRenderer::State::DrawArena(Camera& camera, int width, int height) {
    const Transform& t = camera.GetTransform();
    const Vector3 cameraPosition = t.Position();
    const Quaternion rotation = t.Rotation();
    const Matrix4 viewProjection = Matrix4::ViewProjection(cameraPosition, rotation, camera.fieldOfView,
                                                           static_cast<float>(width) / height, camera.nearClip,
                                                           camera.farClip);
    BuildSprites(cameraPosition, rotation * Vector3::Right(), rotation * Vector3::Up());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE0);

    // Opaque first, nearest first, so that hidden floor and sky are rejected by the depth test before shading:
    // every numbered cube in one instanced draw, then floor and walls, then the sky where nothing covers it.
    UseLit(cubeProgram, viewProjection, cameraPosition);
    instances.clear();
    for (const CubeDraw& c : scene.cubes) instances.push_back(MakeInstance(c.model, c.color, {}));
    cube.Draw(device, instances);
    stats.cubes = static_cast<int>(scene.cubes.size());
    UseLit(environmentProgram, viewProjection, cameraPosition);
    instances.clear();
    for (const BoxDraw& b : scene.boxes) {
        if (!b.plane) instances.push_back(MakeInstance(b.model, b.color, {}));
    }
    box.Draw(device, instances);
    instances.clear();
    for (const BoxDraw& b : scene.boxes) {
        if (b.plane) instances.push_back(MakeInstance(b.model, b.color, {}));
    }
    plane.Draw(device, instances);
    DrawBackground(true);

    // Floor sprites and shadows lie on the floor: blended, depth tested, not written, pulled towards the camera.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDisable(GL_CULL_FACE);
    glUseProgram(sprite.program);
    glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform2f(sprite.uvScale, 1.0f, 1.0f);
    glUniform1i(sprite.texture, 0);
    glBindVertexArray(spriteVertexArray);
    for (const SpriteRun& run : decalRuns) DrawSpriteRun(run);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_CULL_FACE);
    UseLit(shellProgram, viewProjection, cameraPosition);
    // Booster overlays, one draw per texture: blended over the cube, not written to depth, so the cube's
    // labels still show on top of them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::stable_sort(scene.shells.begin(), scene.shells.end(),
                     [](const ShellDraw& a, const ShellDraw& b) { return a.texture < b.texture; });
    for (std::size_t begin = 0; begin < scene.shells.size();) {
        std::size_t end = begin;
        instances.clear();
        while (end < scene.shells.size() && scene.shells[end].texture == scene.shells[begin].texture) {
            const ShellDraw& s = scene.shells[end];
            instances.push_back(MakeInstance(s.model, s.color, s.textureOffset));
            ++end;
        }
        glBindTexture(GL_TEXTURE_2D, Texture(scene.shells[begin].texture));
        shell.Draw(device, instances);
        begin = end;
    }

    // Labels, then particles: both blended over everything solid.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(spriteVertexArray);
    if (labelRun.count > 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        glUseProgram(label.program);
        glUniformMatrix4fv(label.viewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform2f(label.uvScale, 1.0f / FontAtlas::kWidth, 1.0f / static_cast<float>(fontTextureHeight));
        glUniform1i(label.texture, 0);
        glUniform4fv(label.halo, 1, kLabelHalo);
        DrawSpriteRun(labelRun);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (particleRun.count > 0) {
        glUseProgram(sprite.program);
        DrawSpriteRun(particleRun);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const Options& options) {
    auto state = std::make_unique<State>(options);
    if (!state->Initialize()) {
        state->Release();
        Log::Error("[Renderer] the GL renderer cannot start on this context");
        return nullptr;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    state->samples = std::min(options.msaaSamples, static_cast<int>(maxSamples));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = renderer != nullptr ? renderer : "";
    const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                          rendererName.find("softpipe") != std::string::npos ||
                          rendererName.find("SwiftShader") != std::string::npos;
    if (software && !options.multisampleInSoftware) state->samples = 0;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : mState(std::move(state)) {}

GlRenderer::~GlRenderer() { mState->Release(); }

GlDevice& GlRenderer::Device() { return mState->device; }

void GlRenderer::AddPass(std::unique_ptr<RenderPass> pass) {
    pass->Initialize(mState->device);
    mState->passes.push_back(std::move(pass));
}

void GlRenderer::CaptureNextFrame(std::string path) { mState->capturePath = std::move(path); }

void GlRenderer::RenderFrame(World& world, Camera* camera) {
    State& s = *mState;
    const auto start = std::chrono::steady_clock::now();
    const int width = Screen::Width();
    const int height = Screen::Height();
    if (width <= 0 || height <= 0) return;
    s.device.ResetDrawCalls();
    s.stats.cubes = s.stats.labels = s.stats.particles = 0;

    const bool multisampled = s.EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? s.msaaFramebuffer : 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(kSkyBottom[0], kSkyBottom[1], kSkyBottom[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (camera != nullptr) {
        s.scene.Collect(world);
        s.DrawArena(*camera, width, height);
    } else {
        s.DrawBackground(false);
    }
    if (multisampled) s.Resolve(width, height);

    // The passes' state: see RenderPass.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    FrameContext frame{world, camera, width, height, s.device};
    for (const auto& pass : s.passes) pass->Draw(frame);

    s.lastWidth = width;
    s.lastHeight = height;
    ++s.stats.frame;
    s.stats.drawCalls = s.device.DrawCalls();
    s.stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!s.capturePath.empty()) {
        const std::string path = std::move(s.capturePath);
        s.capturePath.clear();
        if (PngFile::Write(path, ReadPixels())) Log::Info("[Renderer] screenshot written to " + path);
    }
}

Image GlRenderer::ReadPixels() const { return GlDevice::ReadWindowPixels(mState->lastWidth, mState->lastHeight); }

FrameStats GlRenderer::LastFrameStats() const { return mState->stats; }

}  // namespace engine::render
