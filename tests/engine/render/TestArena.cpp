/*
 * Fills the current engine's world with a fixed scene and returns plain pointers to the objects a
 * test may want to reach. Small helpers create an object, place it, attach one component and set
 * its look; Build calls them with constant numbers. Nothing is random or read from a clock here,
 * which lets a rendered frame be compared with a stored image, so changing a visible position,
 * colour or text means writing those images anew.
 */
#include "tests/engine/render/TestArena.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Where a label sits relative to its cube's centre, and its turn in degrees. An unturned label
// belongs to the -z face, the side towards the camera.
struct Face {
    Vector3 position;
    Vector3 euler;
};
// Just beyond 0.5, the half side of a unit cube, so the text does not lie in the same plane as the
// face.
constexpr float kLabel = 0.505f;
constexpr Face kFaces[] = {
    {{0.0f, 0.0f, -kLabel}, {0.0f, 0.0f, 0.0f}},  {{0.0f, 0.0f, kLabel}, {0.0f, 180.0f, 0.0f}},
    {{-kLabel, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}}, {{kLabel, 0.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
    {{0.0f, kLabel, 0.0f}, {90.0f, 0.0f, 0.0f}},  {{0.0f, -kLabel, 0.0f}, {270.0f, 0.0f, 0.0f}},
};

// The position is the box's centre, so a floor 1 high centred at y = -0.5 has its top at y = 0.
void Box(const char* name, Vector3 centre, Vector3 size, Color color) {
    SceneObject* box = engine::CreateObject(name);
    box->GetTransform().SetPosition(centre);
    auto* renderer = box->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("Box");
    renderer->SetSize(size);
    renderer->SetColor(color);
}

// Parented to the cube, so it takes on the cube's position and yaw. On a unit mesh the 1.02 scale
// puts its faces at 0.51, outside both the body and the labels at 0.505; keep that order when
// changing either number.
SceneObject* Shell(SceneObject* cube, const char* texture, Color color, float offset) {
    SceneObject* shell = engine::CreateObject(texture, cube);
    shell->GetTransform().SetLocalScale({1.02f, 1.02f, 1.02f});
    auto* renderer = shell->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("CubeShell");
    renderer->SetTexture(texture);
    renderer->SetColor(color);
    renderer->SetMainTextureOffset({offset, 0.0f});
    return shell;
}

// The look's name also names the object. This only configures the emitter; time passes when the
// caller steps the engine.
engine::ParticleEmitter* Burst(const char* look, Vector3 position, Color color, float duration) {
    SceneObject* object = engine::CreateObject(look);
    object->GetTransform().SetPosition(position);
    auto* emitter = object->AddComponent<engine::ParticleEmitter>();
    emitter->look = look;
    emitter->color = color;
    emitter->duration = duration;
    return emitter;
}

}  // namespace

// The labels are children placed in local coordinates, so they turn with the cube. The returned
// cube can take further children, as the booster cubes do with their shell.
SceneObject* TestArena::AddCube(Vector3 position, Vector3 euler, const char* text, Color color) {
    SceneObject* cube = engine::CreateObject("Block");
    cube->GetTransform().SetPosition(position);
    cube->GetTransform().SetEulerAngles(euler);
    auto* body = cube->AddComponent<engine::MeshRenderer>();
    body->SetMesh("RoundedCube");
    body->SetColor(color);
    for (const Face& face : kFaces) {
        SceneObject* label = engine::CreateObject("Label", cube);
        label->GetTransform().SetLocalPosition(face.position);
        label->GetTransform().SetLocalEulerAngles(face.euler);
        label->AddComponent<engine::TextLabel3D>()->SetText(text);
    }
    return cube;
}

// Needs a current engine, since objects are created in its world. The side walls' inner faces are
// at x = -2.6 and 2.6 (2.85 - 0.25), leaving a lane 5.2 wide, and their outer faces meet the
// floor's edges at 3.1.
TestArena TestArena::Build() {
    TestArena arena;
    const Color floor = Color::FromBytes(236, 232, 226);
    const Color wall = Color::FromBytes(205, 199, 214);
    Box("Floor", {0.0f, -0.5f, 2.0f}, {6.2f, 1.0f, 15.0f}, floor);
    Box("WallLeft", {-2.85f, 1.0f, 2.0f}, {0.5f, 2.0f, 15.0f}, wall);
    Box("WallRight", {2.85f, 1.0f, 2.0f}, {0.5f, 2.0f, 15.0f}, wall);
    Box("ForwardWall", {0.0f, 1.5f, 9.25f}, {6.2f, 3.0f, 0.5f}, wall);
    Box("BackWall", {0.0f, 0.3f, -5.25f}, {6.2f, 0.6f, 0.5f}, wall);

    SceneObject* cameraObject = engine::CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Pitched down 27 degrees from a height of 7, the view axis meets the floor about 7 / tan 27 =
    // 13.7 ahead, near z = 3.2.
    cameraObject->GetTransform().SetPosition({0.0f, 7.0f, -10.5f});
    cameraObject->GetTransform().SetEulerAngles({27.0f, 0.0f, 0.0f});
    arena.camera = cameraObject->AddComponent<engine::Camera>();

    SceneObject* warning = engine::CreateObject("SpriteWarning");
    // Raised 0.02 above the floor's top at y = 0, and 0.01 above the guide, so that the flat
    // sprites do not share a plane with the floor or each other.
    warning->GetTransform().SetPosition({0.0f, 0.02f, -3.0f});
    warning->GetTransform().SetLocalScale({5.2f, 1.0f, 3.0f});
    auto* marker = warning->AddComponent<engine::SpriteRenderer>();
    marker->SetSprite("Warning");
    marker->SetColor({0.95f, 0.16f, 0.16f, 0.75f});

    SceneObject* director = engine::CreateObject("Director");
    director->GetTransform().SetPosition({0.0f, 0.01f, 3.0f});
    director->GetTransform().SetLocalScale({1.0f, 1.0f, 12.0f});
    auto* guide = director->AddComponent<engine::SpriteRenderer>();
    guide->SetSprite("Director");
    guide->SetRepeatLength(0.5f);
    guide->SetColor({1.0f, 1.0f, 1.0f, 0.5f});

    struct Placed {
        Vector3 position;
        float yaw;
        const char* text;
        Color color;
    };
    // At y = 0.5 a unit cube rests on the floor; the last one, at 1.6, hangs in the air. Columns
    // 1.1 apart leave a gap of 0.1 between unturned neighbours.
    const Placed placed[] = {
        {{0.0f, 0.5f, -3.0f}, 0.0f, "2", Color::FromBytes(242, 95, 92)},
        {{-1.65f, 0.5f, 6.0f}, 0.0f, "4", Color::FromBytes(255, 181, 71)},
        {{-0.55f, 0.5f, 6.0f}, 8.0f, "8", Color::FromBytes(249, 224, 92)},
        {{0.55f, 0.5f, 6.0f}, 0.0f, "16", Color::FromBytes(123, 211, 137)},
        {{1.65f, 0.5f, 6.0f}, -12.0f, "32", Color::FromBytes(63, 182, 178)},
        {{-1.65f, 0.5f, 4.9f}, 20.0f, "64", Color::FromBytes(74, 144, 226)},
        {{0.55f, 0.5f, 4.9f}, 0.0f, "128", Color::FromBytes(122, 111, 240)},
        {{1.65f, 0.5f, 3.8f}, 35.0f, "1024", Color::FromBytes(255, 138, 91)},
        {{-0.9f, 1.6f, 2.2f}, 25.0f, "16K", Color::FromBytes(238, 111, 176)},
    };
    for (const Placed& p : placed) arena.cubes.push_back(AddCube(p.position, {0.0f, p.yaw, 0.0f}, p.text, p.color));

    // The two booster cubes are kept out of the cubes list, which holds just the plain ones.
    arena.gold = AddCube({-1.7f, 0.5f, 2.0f}, {0.0f, 10.0f, 0.0f}, "256", Color::FromBytes(184, 107, 224));
    Shell(arena.gold, "Rainbow", Color::White(), -0.3f);
    arena.black = AddCube({1.4f, 0.5f, 1.2f}, {0.0f, -15.0f, 0.0f}, "512", Color::FromBytes(238, 111, 176));
    Shell(arena.black, "Boom", Color::FromBytes(30, 30, 36), 0.0f);

    // Shares x, z and colour with the "128" cube, so the burst appears to come from it.
    arena.emitters.push_back(Burst("Match", {0.55f, 0.7f, 4.9f}, Color::FromBytes(122, 111, 240), 0.7f));
    arena.emitters.push_back(Burst("Explosion", {1.8f, 0.8f, -0.5f}, Color::White(), 0.8f));
    return arena;
}
