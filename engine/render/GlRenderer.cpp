#include "engine/render/GlRenderer.h"

// The browser's WebGL2 is GLES 3.0 as emscripten declares it; elsewhere libepoxy loads the entry points.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ArenaShaders.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/InstancedMesh.h"
#include "engine/render/LabelBatch.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/QuadInstance.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/SharedVertexPrograms.h"
#include "engine/render/StartupAssets.h"

namespace engine::render {

namespace {

// The look of the arena's light and sky. Colours in display (sRGB) values.
constexpr Vector3 kLightDirection{-0.38f, 0.86f, -0.34f};  // towards the light: above, left, behind the camera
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

// The sky is one more instance of the floor plane, marked in extra.w (see the solid program).
MeshInstance SkyInstance() {
    MeshInstance sky = MakeInstance(Matrix4::Identity(), Color{1.0f, 1.0f, 1.0f, 1.0f}, {});
    sky.extra[3] = 1.0f;
    return sky;
}

// The blended program's surface weights (see ArenaShaders.h).
constexpr float kSprites[3] = {1.0f, 0.0f, 0.0f};
constexpr float kLabels[3] = {0.0f, 1.0f, 0.0f};
constexpr float kOverlays[3] = {0.0f, 0.0f, 1.0f};

// The arena's two programs, in the order of SharedVertexPrograms.
constexpr int kSolidProgram = 0;
constexpr int kBlendedProgram = 1;

// One arena program's uniforms; one that the program lacks is ignored.
struct ArenaUniforms {
    using Uniform = SharedVertexPrograms::Uniform;
    Uniform viewProjection, lightDirection, lightColor, skyAmbient, groundAmbient, cameraPosition;
    Uniform solid, glossy, skyTop, skyBottom, surface, uvScale, texture, halo;

    ArenaUniforms(const SharedVertexPrograms& programs, int index) {
        auto find = [&](const char* name) { return programs.Find(index, name); };
        viewProjection = find("uViewProjection");
        lightDirection = find("uLightDirection");
        lightColor = find("uLightColor");
        skyAmbient = find("uSkyAmbient");
        groundAmbient = find("uGroundAmbient");
        cameraPosition = find("uCameraPosition");
        solid = find("uSolid");
        glossy = find("uGlossy");
        skyTop = find("uSkyTop");
        skyBottom = find("uSkyBottom");
        surface = find("uSurface");
        uvScale = find("uUvScale");
        texture = find("uTexture");
        halo = find("uHalo");
    }
    ArenaUniforms() = default;
};

// A run of quads drawn with one texture.
struct QuadRun {
    unsigned texture = 0;
    int first = 0;
    int count = 0;
};

}  // namespace

struct GlRenderer::State {
    explicit State(const Options& o) : options(o), device(o.profile) {}

    Options options;
    GlDevice device;
    SharedVertexPrograms programs;
    ArenaUniforms solid;
    ArenaUniforms blended;

    // The look's meshes, in its order, with how each is drawn.
    std::vector<InstancedMesh> meshes;
    std::vector<MeshShading> shading;
    std::vector<bool> castsShadow;
    ContactShadowStyle shadows;
    BurstLooks bursts;
    InstancedMesh box;
    InstancedMesh plane;
    InstancedMesh quad;

    std::unordered_map<std::string, unsigned> textures;
    unsigned fontTexture = 0;
    int fontTextureHeight = 0;
    int fontRevision = -1;
    std::vector<unsigned char> fontRgba;  // the glyph page widened to RGBA, sampled like every arena texture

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
    std::vector<const MeshDraw*> overlays;
    std::vector<MeshInstance> quads;
    std::vector<QuadRun> decalRuns;
    QuadRun particleRun;
    QuadRun labelRun;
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

    void DrawSky();
    void DrawArena(Camera& camera, int width, int height);
    void UseProgram(int index, const ArenaUniforms& u, const Matrix4& viewProjection, Vector3 cameraPosition);
    void UseSolid(const Matrix4& viewProjection, Vector3 cameraPosition);
    void BuildSprites(Vector3 cameraPosition, Vector3 right, Vector3 up);
    void DrawQuads(const QuadRun& run);
};

bool GlRenderer::State::Initialize() {
    device.AllowSeparateStages(options.separateStages);
    const std::string solidFragment = std::string(shaders::kArenaFragmentInputs) + shaders::kSolidFragment;
    const std::string blendedFragment = std::string(shaders::kArenaFragmentInputs) + shaders::kBlendedFragment;
    if (!programs.Create(device, "arena", shaders::kArenaVertex, {solidFragment, blendedFragment})) return false;
    solid = ArenaUniforms(programs, kSolidProgram);
    blended = ArenaUniforms(programs, kBlendedProgram);

    ArenaAssets assets = options.assets ? options.assets->TakeArena() : ArenaAssets::Make(options.look);
    std::vector<std::vector<std::string>> meshNames;
    meshes.resize(assets.look.meshes.size());
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MaterialMesh& mesh = assets.look.meshes[i];
        meshes[i].Create(device, mesh.data);
        shading.push_back(mesh.shading);
        castsShadow.push_back(mesh.castsShadow && mesh.shading != MeshShading::Overlay);
        meshNames.push_back(mesh.names);
    }
    scene.NameMeshes(meshNames);
    shadows = assets.look.shadows;
    bursts = std::move(assets.look.bursts);
    box.Create(device, assets.box);
    plane.Create(device, assets.plane);
    quad.Create(device, assets.plane);

    // Every arena texture is sampled the same way (mipmapped, repeating, power-of-two sides; those that do not
    // repeat fade to nothing at their borders): a software rasteriser compiles a shader once per sampling
    // state, and each compile holds up the first frame by tens of milliseconds.
    for (const auto* list : {&assets.textures, &assets.look.textures}) {
        for (const auto& [name, levels] : *list) textures[name] = device.CreateTexture(levels, TextureWrap::Repeat);
    }
    return true;
}

void GlRenderer::State::Release() {
    passes.clear();
    programs.Release();
    for (InstancedMesh& m : meshes) m.Release();
    for (InstancedMesh* m : {&box, &plane, &quad}) m->Release();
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
    const std::vector<unsigned char>& distances = atlas.Pixels();
    fontRgba.resize(distances.size() * 4);
    for (std::size_t i = 0; i < distances.size(); ++i) {
        std::fill_n(&fontRgba[i * 4], 4, distances[i]);
    }
    if (fontTexture == 0 || atlas.Height() != fontTextureHeight) {
        GlDevice::DeleteTexture(fontTexture);
        fontTexture = device.CreateTexture(atlas.Width(), atlas.Height(), TextureFormat::Rgba8, fontRgba.data(),
                                           TextureFilter::LinearMipmap, TextureWrap::Repeat);
        fontTextureHeight = atlas.Height();
    } else {
        device.UpdateTexture(fontTexture, 0, 0, atlas.Width(), atlas.Height(), TextureFormat::Rgba8, fontRgba.data());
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

// Binds an arena program and sets what its vertex stage reads in every draw. (Where the stage is shared the
// values are set again for the second program: a handful of uniforms, cheaper than tracking them.)
void GlRenderer::State::UseProgram(int index, const ArenaUniforms& u, const Matrix4& viewProjection,
                                   Vector3 cameraPosition) {
    programs.Use(index);
    programs.SetMatrix4(u.viewProjection, viewProjection.m);
    const Vector3 light = kLightDirection.Normalized();
    programs.Set(u.lightDirection, light.x, light.y, light.z);
    programs.SetVector3(u.lightColor, kLightColor);
    programs.SetVector3(u.skyAmbient, kSkyAmbient);
    programs.SetVector3(u.groundAmbient, kGroundAmbient);
    programs.Set(u.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    programs.Set(u.solid, index == kSolidProgram ? 1.0f : 0.0f);
}

// The solid pass's state: depth tested and written, back faces culled, no blending.
void GlRenderer::State::UseSolid(const Matrix4& viewProjection, Vector3 cameraPosition) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    UseProgram(kSolidProgram, solid, viewProjection, cameraPosition);
    programs.SetVector3(solid.skyTop, kSkyTop);
    programs.SetVector3(solid.skyBottom, kSkyBottom);
    programs.Set(solid.glossy, 0.0f);
}

// No camera: only the sky, drawn in the same state as with the arena so that no other shader is compiled.
void GlRenderer::State::DrawSky() {
    UseSolid(Matrix4::Identity(), Vector3::Zero());
    instances.assign(1, SkyInstance());
    plane.Draw(device, instances);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    programs.Unbind();
}

void GlRenderer::State::BuildSprites(Vector3 cameraPosition, Vector3 right, Vector3 up) {
    quads.clear();
    decalRuns.clear();
    auto sprite = [this](Vector3 centre, Vector3 ax, Vector3 az, float u1, float v1, Color c) {
        quads.push_back(QuadInstance(centre, ax, az, 0.0f, 0.0f, u1, v1, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}));
    };
    auto beginRun = [this](unsigned texture) {
        if (!decalRuns.empty() && decalRuns.back().texture == texture) return;
        decalRuns.push_back({texture, static_cast<int>(quads.size()), 0});
    };
    auto endRun = [this] {
        if (!decalRuns.empty()) decalRuns.back().count = static_cast<int>(quads.size()) - decalRuns.back().first;
    };

    // Floor sprites, in scene order, grouped into runs of one texture.
    for (const SpriteDraw& s : scene.sprites) {
        beginRun(Texture(s.sprite));
        const Vector3 centre = s.model.TransformPoint(Vector3::Zero());
        const Vector3 ax = s.model.TransformVector({0.5f, 0.0f, 0.0f});
        const Vector3 az = s.model.TransformVector({0.0f, 0.0f, 0.5f});
        // A repeating pattern keeps its spacing however long the sprite is.
        const float v1 = s.repeatLength > 0.0f ? az.Magnitude() * 2.0f / s.repeatLength : 1.0f;
        sprite(centre, ax, az, 1.0f, v1, s.color);
        endRun();
    }
    // A soft shadow under every instance that casts one, turned with its heading, fainter and wider as it rises.
    const ContactShadowStyle& style = shadows;
    const bool anyCaster = std::any_of(scene.meshes.begin(), scene.meshes.end(),
                                       [this](const MeshDraw& m) { return castsShadow[m.mesh]; });
    if (!style.texture.empty() && anyCaster) {
        beginRun(Texture(style.texture));
        for (const MeshDraw& c : scene.meshes) {
            if (!castsShadow[c.mesh]) continue;
            const Vector3 centre = c.model.TransformPoint(Vector3::Zero());
            const float size = c.model.Column(1).Magnitude();
            const float height = std::max(0.0f, centre.y - size * 0.5f);
            const float fade = Mathf::Clamp01(1.0f - height / style.fadeHeight);
            if (fade <= 0.0f || c.color.a <= 0.0f) continue;
            Vector3 heading = c.model.Column(0);
            heading.y = 0.0f;
            heading = heading.Normalized();
            if (heading.SqrMagnitude() < 0.5f) heading = Vector3::Right();
            const Vector3 side{-heading.z, 0.0f, heading.x};
            const float half = size * (style.halfSize + style.halfSizePerHeight * height);
            const Vector3 drift = style.drift * (size * style.driftPerSize + height * style.driftPerHeight);
            sprite({centre.x + drift.x, style.floorY, centre.z + drift.z}, heading * half, side * half, 1.0f, 1.0f,
                   {0.0f, 0.0f, 0.0f, style.opacity * fade * c.color.a});
        }
        endRun();
    }

    labelRun = {fontTexture, static_cast<int>(quads.size()), 0};
    if (FontAtlas* atlas = FontAtlas::Default(); atlas != nullptr && !scene.labels.empty()) {
        stats.labels = LabelBatch::Build(scene.labels, *atlas, cameraPosition, quads);
        UploadFont(*atlas);
        labelRun.texture = fontTexture;
    }
    labelRun.count = static_cast<int>(quads.size()) - labelRun.first;

    particleRun = {Texture("Particles"), static_cast<int>(quads.size()), 0};
    stats.particles = ParticleSystem::Build(scene.emitters, bursts, right, up, quads);
    particleRun.count = static_cast<int>(quads.size()) - particleRun.first;
}

void GlRenderer::State::DrawQuads(const QuadRun& run) {
    if (run.count <= 0 || run.texture == 0) return;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    quad.Draw(device, quads.data() + run.first, run.count);
}

void GlRenderer::State::DrawArena(Camera& camera, int width, int height) {
    const Transform& t = camera.GetTransform();
    const Vector3 cameraPosition = t.Position();
    const Quaternion rotation = t.Rotation();
    const Matrix4 viewProjection = Matrix4::ViewProjection(cameraPosition, rotation, camera.fieldOfView,
                                                           static_cast<float>(width) / height, camera.nearClip,
                                                           camera.farClip);
    BuildSprites(cameraPosition, rotation * Vector3::Right(), rotation * Vector3::Up());

    // Opaque first, nearest first, so that hidden floor and sky are rejected by the depth test before shading:
    // each solid mesh of the look in one instanced draw, then boxes, then planes and sky in one draw.
    UseSolid(viewProjection, cameraPosition);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (shading[i] == MeshShading::Overlay) continue;
        programs.Set(solid.glossy, shading[i] == MeshShading::Glossy ? 1.0f : 0.0f);
        instances.clear();
        for (const MeshDraw& m : scene.meshes) {
            if (m.mesh == static_cast<int>(i)) instances.push_back(MakeInstance(m.model, m.color, {}));
        }
        meshes[i].Draw(device, instances);
        stats.cubes += static_cast<int>(instances.size());
    }
    programs.Set(solid.glossy, 0.0f);
    instances.clear();
    for (const BoxDraw& b : scene.boxes) {
        if (!b.plane) instances.push_back(MakeInstance(b.model, b.color, {}));
    }
    box.Draw(device, instances);
    instances.clear();
    for (const BoxDraw& b : scene.boxes) {
        if (b.plane) instances.push_back(MakeInstance(b.model, b.color, {}));
    }
    instances.push_back(SkyInstance());
    plane.Draw(device, instances);

    // Everything else is blended over that, depth tested but not written, in one state and one program.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    UseProgram(kBlendedProgram, blended, viewProjection, cameraPosition);
    programs.Set(blended.texture, 0);
    programs.SetVector4(blended.halo, kLabelHalo);
    programs.Set(blended.uvScale, 1.0f, 1.0f);

    // All of it is pulled a little towards the camera: floor sprites and shadows lie on the floor, labels on
    // the cubes' faces. (One offset for all: each offset is another compile on a software rasteriser.)
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);

    programs.SetVector3(blended.surface, kSprites);
    glDisable(GL_CULL_FACE);
    for (const QuadRun& run : decalRuns) DrawQuads(run);

    // Overlay meshes, one draw per mesh and texture, not written to depth, so labels inside them still show.
    glEnable(GL_CULL_FACE);
    programs.SetVector3(blended.surface, kOverlays);
    overlays.clear();
    for (const MeshDraw& m : scene.meshes) {
        if (shading[m.mesh] == MeshShading::Overlay) overlays.push_back(&m);
    }
    std::stable_sort(overlays.begin(), overlays.end(), [](const MeshDraw* a, const MeshDraw* b) {
        return a->mesh != b->mesh ? a->mesh < b->mesh : a->texture < b->texture;
    });
    for (std::size_t begin = 0; begin < overlays.size();) {
        const MeshDraw& first = *overlays[begin];
        std::size_t end = begin;
        instances.clear();
        while (end < overlays.size() && overlays[end]->mesh == first.mesh && overlays[end]->texture == first.texture) {
            const MeshDraw& o = *overlays[end];
            MeshInstance overlay = MakeInstance(o.model, o.color, o.textureOffset);
            overlay.extra[2] = overlay.extra[3] = 1.0f;  // the whole texture, scrolled
            instances.push_back(overlay);
            ++end;
        }
        glBindTexture(GL_TEXTURE_2D, Texture(first.texture));
        meshes[first.mesh].Draw(device, instances);
        begin = end;
    }

    // Labels, then particles: both over everything solid.
    glDisable(GL_CULL_FACE);
    if (labelRun.count > 0) {
        programs.SetVector3(blended.surface, kLabels);
        programs.Set(blended.uvScale, 1.0f / FontAtlas::kWidth, 1.0f / static_cast<float>(fontTextureHeight));
        DrawQuads(labelRun);
    }
    if (particleRun.count > 0) {
        programs.SetVector3(blended.surface, kSprites);
        programs.Set(blended.uvScale, 1.0f, 1.0f);
        DrawQuads(particleRun);
    }

    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    programs.Unbind();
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
        s.DrawSky();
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
    // The frame goes to the rasteriser now. A window's swap would send it, but an offscreen surface's swap does
    // nothing: llvmpipe then keeps every frame's commands and the storage they use (about 240 KB a frame with
    // the UI) until something else flushes, and a screenshot run of thousands of frames grows by gigabytes.
    // Sent each frame, only a frame or two are ever queued and memory stays flat.
    glFlush();
}

Image GlRenderer::ReadPixels() const { return GlDevice::ReadWindowPixels(mState->lastWidth, mState->lastHeight); }

FrameStats GlRenderer::LastFrameStats() const { return mState->stats; }

}  // namespace engine::render
