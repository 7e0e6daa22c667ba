/*
 * Turns the numbers of ArenaLayout.h into live objects in one pass. The lane comes first, then the
 * camera, the floor markings and the booster anchors; GameManager comes last because it is handed
 * pointers to much of what was built before it. Object templates are passed by address, not
 * copied. The lane, markings and anchors hang under the "Arena" root, while the camera,
 * BlockIndexController and GameManager stand outside it, so the root alone does not hold the whole
 * scene.
 */
#include "game/scenes/ArenaBuilder.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/ArenaLayout.h"
#include "game/scenes/Prefabs.h"

namespace game::arena {

using engine::SceneObject;
using engine::Vector3;

namespace {

// With inner wall faces at z = -5 and 9, the lane is 14 long and its middle lies at z = 2.
constexpr float kLaneLength = kFarWallZ - kBackWallZ;
constexpr float kLaneMidZ = (kFarWallZ + kBackWallZ) * 0.5f;

// Takes a centre and a full size, so callers shift by half a thickness or height to put a face
// where they want it. The default layer is 0 and kBoxOverlapMask holds only bit 8, so a query with
// that mask does not pick up walls or floor.
SceneObject* Wall(const char* name, SceneObject* parent, Vector3 center, Vector3 size, engine::Color color) {
    SceneObject* wall = engine::CreateObject(name, parent);
    wall->SetLayer(kDefaultLayer);
    wall->GetTransform().SetPosition(center);
    // A unit box scaled to size: the collider and the drawn mesh follow the object's scale alike.
    wall->GetTransform().SetLocalScale(size);
    wall->AddComponent<engine::BoxCollider>();
    auto* renderer = wall->AddComponent<engine::MeshRenderer>();
    renderer->SetColor(color);
    renderer->SetMesh("Box");
    return wall;
}

void BuildLane(SceneObject* root) {
    // 5.2 + 2 * 0.5 = 6.2: the floor and both end walls reach the outer faces of the side walls,
    // which leaves no gap at the corners.
    constexpr float outerWidth = kLaneInnerWidth + 2.0f * kWallThickness;
    const engine::Color floorColor = engine::Color::FromBytes(236, 232, 226);
    const engine::Color wallColor = engine::Color::FromBytes(205, 199, 214);
    Wall("Floor", root, {0.0f, kFloorTop - kFloorThickness * 0.5f, kLaneMidZ},
         {outerWidth, kFloorThickness, kLaneLength + 2.0f * kWallThickness}, floorColor);
    // 2.6 + 0.25 = 2.85 is the wall's centre, so its inner face stays at 2.6 and the lane keeps
    // its full inner width.
    const float sideX = kLaneHalfWidth + kWallThickness * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        Wall(side < 0.0f ? "WallLeft" : "WallRight", root,
             {side * sideX, kFloorTop + kSideWallHeight * 0.5f, kLaneMidZ},
             {kWallThickness, kSideWallHeight, kLaneLength + 2.0f * kWallThickness}, wallColor);
    }
    SceneObject* far = Wall("ForwardWall", root,
                            {0.0f, kFloorTop + kFarWallHeight * 0.5f, kFarWallZ + kWallThickness * 0.5f},
                            {outerWidth, kFarWallHeight, kWallThickness}, wallColor);
    far->SetTag("ForwardWall");
    Wall("BackWall", root, {0.0f, kFloorTop + kBackWallHeight * 0.5f, kBackWallZ - kWallThickness * 0.5f},
         {outerWidth, kBackWallHeight, kWallThickness}, wallColor);
}

}  // namespace

Arena BuildArena() {
    Arena arena;
    arena.root = engine::CreateObject("Arena");
    BuildLane(arena.root);

    SceneObject* cameraObject = engine::CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition(kCameraPosition);
    cameraObject->GetTransform().SetEulerAngles(kCameraEuler);
    arena.camera = cameraObject->AddComponent<engine::Camera>();
    arena.camera->fieldOfView = kCameraFieldOfView;

    // The aim guide: a strip along the lane from the launch point, its x following the waiting cube.
    SceneObject* director = engine::CreateObject("Director", arena.root);
    // The midpoint of z = -3 and z = 9 is 3, and the length is 12, so the strip ends at the launch
    // point and at the far wall. At 0.5 per tile that makes 24 tiles.
    director->GetTransform().SetPosition({kInitPos.x, kDirectorY, (kInitPos.z + kFarWallZ) * 0.5f});
    director->GetTransform().SetLocalScale({1.0f, 1.0f, kFarWallZ - kInitPos.z});
    auto* guide = director->AddComponent<engine::SpriteRenderer>();
    guide->SetSprite("Director");
    guide->SetRepeatLength(kDirectorTileLength);
    guide->SetColor({1.0f, 1.0f, 1.0f, 0.5f});

    SceneObject* warning = engine::CreateObject("SpriteWarning", arena.root);
    warning->GetTransform().SetPosition(kSpriteWarningPos);
    // 5.2 wide and 3 long around z = -3, the marker covers z = -4.5 to -1.5, the same depth as the
    // danger box.
    warning->GetTransform().SetLocalScale(kSpriteWarningScale);
    auto* marker = warning->AddComponent<engine::SpriteRenderer>();
    marker->SetSprite("Warning");
    marker->SetColor(kWarningNormal);

    SceneObject* boomWorld = engine::CreateObject("BoomWorld", arena.root);
    boomWorld->GetTransform().SetPosition(kBoomWorld);
    SceneObject* rainbowWorld = engine::CreateObject("RainbowWorld", arena.root);
    rainbowWorld->GetTransform().SetPosition(kRainbowWorld);

    engine::CreateObject("BlockIndexController")->AddComponent<BlockIndexController>();

    GameManager* gm = engine::CreateObject("GameManager")->AddComponent<GameManager>();
    gm->ComboEffect = &ComboEffectPrefab();
    gm->BlockPrefab = &BlockPrefab();
    gm->MatchEffect = &MatchEffectPrefab();
    gm->InitPos = kInitPos;
    gm->Director = director;
    // Cleared first so that entry 0 is the colour of value 2 whatever the list held before.
    // Colours go by index modulo the length, so a leftover entry would shift the colours of the
    // cubes.
    gm->BlockColors.clear();
    for (const ColorEntry& entry : kBlockColors) gm->BlockColors.push_back({entry.block, entry.text});
    gm->CannonBallExplose = &CannonBallExplosePrefab();
    gm->BoxOverlap = kBoxOverlapMask;
    gm->SpriteWarning = marker;
    gm->WarningNormal = kWarningNormal;
    gm->WarningRed = kWarningRed;
    gm->CameraMain = arena.camera;
    gm->BoomWorld = boomWorld;
    gm->RainbowWorld = rainbowWorld;
    gm->StartPos = kStartPos;
    gm->Offset = kOffset;
    // Derived from the lane's own numbers, so they move with it: x from -3.6 to 3.6, y from -1 to
    // 12, z from -6 to 10.
    gm->ArenaMin = kRestoreMin;
    gm->ArenaMax = kRestoreMax;
    arena.gameManager = gm;
    return arena;
}

}  // namespace game::arena
