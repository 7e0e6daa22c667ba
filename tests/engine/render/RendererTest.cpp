// The renderer's pieces that need no GL: its projection against the camera's own, what a frame collects from
// the world, particle bursts, the null renderer, mip chains and PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleWriter.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"

using engine::Vector3;
using engine::render::BurstFrame;
using engine::render::BurstLooks;
using engine::render::Image;
using engine::render::Matrix4;
using engine::render::ParticleSystem;
using engine::render::ParticleWriter;
using engine::render::SceneDrawList;

namespace {

// Multiplies points by the matrix by hand and compares them with WorldToScreenPoint, so the
// renderer and the camera cannot drift apart unnoticed: something drawn at a point must appear
// where picking by the camera would find it.
TEST(Matrix4Test, ProjectsWorldPointsWhereTheCameraSaysTheyAre) {
    // The size has to agree with the aspect ratio passed to ViewProjection below, since the
    // camera's answer is in pixels of this screen.
    engine::Screen::SetSize(720, 1280);
    engine::Engine engine;
    engine::SceneObject* object = engine::CreateObject("Main Camera");
    object->GetTransform().SetPosition({0.5f, 7.0f, -10.5f});
    object->GetTransform().SetEulerAngles({27.0f, 4.0f, 0.0f});
    auto* camera = object->AddComponent<engine::Camera>();
    const Matrix4 vp = Matrix4::ViewProjection(object->GetTransform().Position(), object->GetTransform().Rotation(),
                                               camera->fieldOfView, 720.0f / 1280.0f, camera->nearClip, camera->farClip);
    for (Vector3 p : {Vector3{0.0f, 0.5f, -3.0f}, Vector3{-2.6f, 0.0f, 9.0f}, Vector3{2.6f, 2.0f, 0.0f},
                      Vector3{1.0f, 3.0f, 4.0f}}) {
        const Vector3 expected = camera->WorldToScreenPoint(p);
        const float* m = vp.m;
        // The matrix is stored by columns: the element at row r, column c is m[c * 4 + r], which
        // puts the translation in 12 to 15.
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        // Dividing by w gives -1 to 1 across the screen, mapped here to pixels: 0 becomes 360 and
        // 1 becomes 720.
        EXPECT_NEAR((x / w + 1.0f) * 0.5f * 720.0f, expected.x, 0.01f);
        EXPECT_NEAR((y / w + 1.0f) * 0.5f * 1280.0f, expected.y, 0.01f);
        EXPECT_NEAR(w, expected.z, 1e-4f) << "w is the distance along the view axis";
        // Depth strictly inside GL's clip range means the point lies between the near and far
        // planes.
        EXPECT_GT(z / w, -1.0f);
        EXPECT_LT(z / w, 1.0f);
    }
    // Screen is shared by the whole process, so the size must not leak into later tests.
    engine::Screen::Reset();
}

// Builds one scene with something for each list and several things that must appear in none. The
// exact list sizes matter as much as the entries, as they show that nothing hidden slipped in.
TEST(SceneDrawListTest, SortsComponentsByHowTheyAreDrawnAndSkipsWhatShowsNothing) {
    engine::Engine engine;
    engine::SceneObject* cube = engine::CreateObject("Body");
    cube->GetTransform().SetPosition({1.0f, 0.5f, 2.0f});
    cube->AddComponent<engine::MeshRenderer>()->SetMesh("Rounded");
    engine::CreateObject("Twin")->AddComponent<engine::MeshRenderer>()->SetMesh("Soft");
    engine::SceneObject* face = engine::CreateObject("Label", cube);
    // The offset is relative to the body at z 2, so the label's world z is 2 - 0.505 = 1.495.
    face->GetTransform().SetLocalPosition({0.0f, 0.0f, -0.505f});
    face->AddComponent<engine::TextLabel3D>()->SetText("8");
    engine::CreateObject("Faded", cube)->AddComponent<engine::TextLabel3D>()->SetText("8");
    // Index 1 is "Faded" because "Label" was made a child of the body before it.
    cube->Children()[1]->GetComponent<engine::TextLabel3D>()->SetAlpha(0.0f);
    engine::SceneObject* shell = engine::CreateObject("Coat", cube);
    auto* coat = shell->AddComponent<engine::MeshRenderer>();
    coat->SetMesh("Shell");
    coat->SetTexture("Stripes");
    engine::SceneObject* hidden = engine::CreateObject("HiddenCoat", cube);
    hidden->AddComponent<engine::MeshRenderer>()->SetMesh("Shell");
    // Here the whole object is inactive, while "Off" below stays active with only its component
    // disabled. Both must be left out.
    hidden->SetActive(false);
    engine::SceneObject* wall = engine::CreateObject("Wall");
    auto* box = wall->AddComponent<engine::MeshRenderer>();
    box->SetMesh("Box");
    box->SetSize({0.5f, 2.0f, 15.0f});
    auto* decal = engine::CreateObject("Marker")->AddComponent<engine::SpriteRenderer>();
    decal->SetSprite("Dots");
    decal->SetRepeatLength(0.5f);
    auto* off = engine::CreateObject("Off")->AddComponent<engine::MeshRenderer>();
    off->SetEnabled(false);
    engine::CreateObject("Odd")->AddComponent<engine::MeshRenderer>()->SetMesh("Teapot");

    // Starts before Collect, which is where the unknown mesh is reported.
    engine::LogCapture log;
    SceneDrawList list;
    // A mesh's place in this list is the index its entries get: 0 for "Rounded" and "Soft", 1 for
    // "Shell". It must be set before Collect looks the names up.
    list.NameMeshes({{"Rounded", "Soft"}, {"Shell"}});
    list.Collect(engine.GetWorld());
    // Entries follow the hierarchy, not the order of creation: the coat, a child of the body,
    // comes before the twin although it was made later.
    ASSERT_EQ(list.meshes.size(), 3u) << "the body, its coat and the twin: the hidden coat is left out";
    EXPECT_EQ(list.meshes[0].mesh, 0);
    EXPECT_EQ(list.meshes[0].model.TransformPoint(Vector3::Zero()), (Vector3{1.0f, 0.5f, 2.0f}));
    EXPECT_EQ(list.meshes[1].mesh, 1);
    EXPECT_EQ(list.meshes[1].texture, "Stripes");
    EXPECT_EQ(list.meshes[2].mesh, 0) << "both names are one mesh";
    ASSERT_EQ(list.labels.size(), 1u) << "the transparent label is left out";
    const Vector3 labelAt = list.labels[0].model.TransformPoint(Vector3::Zero());
    EXPECT_NEAR(labelAt.z, 2.0f - 0.505f, 1e-5f);
    ASSERT_EQ(list.boxes.size(), 2u) << "the wall, and the unknown mesh drawn as a box";
    // The length of the matrix's third column is the scale along z, the 15 given to SetSize.
    EXPECT_NEAR(list.boxes[0].model.Column(2).Magnitude(), 15.0f, 1e-5f) << "a box is scaled by its size";
    EXPECT_EQ(list.unknownMeshes, std::vector<std::string>{"Teapot"});
    ASSERT_EQ(list.sprites.size(), 1u);
    EXPECT_EQ(list.sprites[0].sprite, "Dots");
    EXPECT_EQ(list.sprites[0].repeatLength, 0.5f);
    EXPECT_TRUE(log.Contains("unknown mesh \"Teapot\""));
}

// Two looks are offered and only the one named by the emitter may run. It records the frame it is
// handed, so the values can be compared with the emitter's own.
TEST(ParticleSystemTest, EachBurstIsDrawnByTheLookOfItsNameFromItsFrame) {
    engine::Engine engine;
    engine::SceneObject* object = engine::CreateObject("Burst");
    object->GetTransform().SetPosition({0.0f, 1.0f, 3.0f});
    object->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto* emitter = object->AddComponent<engine::ParticleEmitter>();
    emitter->duration = 0.5f;
    emitter->size = 0.5f;
    emitter->color = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};
    emitter->look = "Puff";
    // Six steps are 0.1 seconds of a burst lasting 0.5, so it is still running when it is
    // collected.
    for (int i = 0; i < 6; ++i) engine.Step(1.0 / 60.0);
    SceneDrawList list;
    list.Collect(engine.GetWorld());

    std::vector<BurstFrame> seen;
    const BurstLooks looks{
        {"Spark", [](ParticleWriter&, const BurstFrame&) { ADD_FAILURE() << "only the burst's own look draws"; }},
        {"Puff",
         [&seen](ParticleWriter& writer, const BurstFrame& frame) {
             seen.push_back(frame);
             writer.Quad(frame.position, frame.scale, 0.0f, 0, frame.color, 1.0f, false);
             // The same quad with an alpha of 0, which the writer must drop; the count returned by
             // Build is therefore 1, not 2.
             writer.Quad(frame.position, frame.scale, 0.0f, 0, frame.color, 0.0f, false);
         }},
    };
    std::vector<engine::render::MeshInstance> quads;
    EXPECT_EQ(ParticleSystem::Build(list.emitters, looks, Vector3::Right(), Vector3::Up(), quads), 1)
        << "a quad that would not show is not written";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].position, (Vector3{0.0f, 1.0f, 3.0f}));
    // The object is scaled by 2, 1 and 1, so the result is 0.5 x 2 = 1.
    EXPECT_FLOAT_EQ(seen[0].scale, 1.0f) << "the emitter's size times its object's largest scale";
    EXPECT_EQ(seen[0].seed, emitter->Seed());
    EXPECT_FLOAT_EQ(seen[0].elapsed, emitter->Elapsed());
    EXPECT_FLOAT_EQ(seen[0].progress, emitter->Progress());
    EXPECT_FLOAT_EQ(seen[0].color.b, 0.6f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].color[0], 0.2f) << "premultiplied by an alpha of 1";
    EXPECT_FLOAT_EQ(quads[0].color[3], 1.0f) << "a blended quad keeps its alpha";
}

// A game without a window still steps as usual: frames are counted, but reading pixels gives an
// empty image and asking for a capture gives a log line.
TEST(NullRendererTest, CountsFramesAtTheRenderPhaseAndTakesNoScreenshots) {
    engine::Engine engine;
    auto& renderer = engine::render::Renderer::Install(engine, std::make_unique<engine::render::NullRenderer>());
    EXPECT_EQ(engine::render::Renderer::Find(), &renderer);
    EXPECT_TRUE(renderer.IsNull());
    // Capturing begins before the request, so the line is caught whether it is logged at once or
    // during a step.
    engine::LogCapture log;
    renderer.CaptureNextFrame("/tmp/never.png");
    engine.Step(1.0 / 60.0);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(renderer.LastFrameStats().frame, 2);
    EXPECT_TRUE(renderer.ReadPixels().Empty());
    EXPECT_TRUE(log.Contains("no screenshot without a window"));
}

TEST(PngFileTest, RoundTripsAnImageAndRejectsWhatItCannotRead) {
    Image image;
    // Width and height differ, so swapping them anywhere would show.
    image.width = 37;
    image.height = 11;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Gradients, noise and flat runs: every row filter gets chosen somewhere.
            image.rgba.push_back(static_cast<std::uint8_t>(x * 7));
            // With x up to 36 and y up to 10, none of the values exceeds 252, so the casts lose
            // nothing.
            image.rgba.push_back(static_cast<std::uint8_t>(y * 23));
            image.rgba.push_back(static_cast<std::uint8_t>((x * 131 + y * 71) % 251));
            // The first five columns are fully transparent yet have colours, which must survive
            // the round trip unchanged.
            image.rgba.push_back(static_cast<std::uint8_t>(x < 5 ? 0 : 255));
        }
    }
    const std::string path = std::string(::testing::TempDir()) + "/tarvelo-roundtrip.png";
    ASSERT_TRUE(engine::render::PngFile::Write(path, image));
    const Image back = engine::render::PngFile::Read(path);
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.rgba, image.rgba);

    // Starts after the successful round trip, so it holds only what the failing calls below
    // report.
    engine::LogCapture log;
    // Overwrites the good file, so the next read finds a file that exists but is no PNG.
    std::FILE* junk = std::fopen(path.c_str(), "wb");
    std::fputs("not a picture", junk);
    std::fclose(junk);
    EXPECT_TRUE(engine::render::PngFile::Read(path).Empty());
    EXPECT_TRUE(engine::render::PngFile::Read(path + ".missing").Empty());
    EXPECT_FALSE(engine::render::PngFile::Write("/nonexistent-dir/x.png", image));
    // Exactly one line for each failure: the junk file, the missing file and the directory that
    // does not exist.
    EXPECT_EQ(log.Lines().size(), 3u);
    std::remove(path.c_str());
}

TEST(MipChainTest, HalvesDownToOneTexelAveragingEvenSizesAndKeepingOddOnesCentred) {
    // Builds an opaque grey image whose level at each texel comes from the given function.
    auto solid = [](int width, int height, auto texel) {
        Image image;
        image.width = width;
        image.height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t v = texel(x, y);
                image.rgba.insert(image.rgba.end(), {v, v, v, 255});
            }
        }
        return image;
    };
    // 4 x 2: each texel of the 2 x 1 level is its 2 x 2 block's average.
    const auto even = engine::render::MipChain(solid(4, 2, [](int x, int y) { return std::uint8_t(x * 40 + y * 100); }));
    // The source is level 0, so the sizes are 4 x 2, 2 x 1 and 1 x 1: a side that has reached 1
    // stays there while the other goes on halving.
    ASSERT_EQ(even.size(), 3u);
    EXPECT_EQ(even[1].width, 2);
    EXPECT_EQ(even[1].height, 1);
    EXPECT_EQ(even[1].Pixel(0, 0)[0], 70);   // (0 + 40 + 100 + 140) / 4
    EXPECT_EQ(even[1].Pixel(1, 0)[0], 150);  // (80 + 120 + 180 + 220) / 4
    EXPECT_EQ(even[2].width * even[2].height, 1);
    EXPECT_EQ(even[2].Pixel(0, 0)[3], 255);

    // 3 x 3 to 1 x 1 samples the centre texel: no half-texel drift towards a corner.
    const auto odd = engine::render::MipChain(solid(3, 3, [](int x, int y) { return std::uint8_t(x == 1 && y == 1 ? 200 : 0); }));
    // Halving rounds down, so 3 goes straight to 1.
    ASSERT_EQ(odd.size(), 2u);
    // Averaging a 2 x 2 corner block instead would give 200 / 4 = 50.
    EXPECT_EQ(odd[1].Pixel(0, 0)[0], 200);

    // An image without pixels has no levels at all, not even level 0.
    EXPECT_TRUE(engine::render::MipChain(Image{}).empty());
}

}  // namespace
