#pragma once
// The arena's layout numbers, in one place. World units (a cube's edge is 1), degrees, kilograms,
// seconds. Axes: x sideways (right is +x), y up, z away from the player; cubes are shot along +z.
//
// Why these values:
// - The lane's inner width of 5.2 leaves 0.1 either side of a cube dragged to the ±2 limit (its faces at
//   ±2.5), so a cube aimed at the edge slides along the wall instead of sticking to it.
// - The floor's top is y = 0, so a resting cube's centre is at y = 0.5; the launch point InitPos sits on
//   the floor 3 units in front of the lane's origin, and the danger box (2.5 × 2.0 × 1.5 half extents
//   around InitPos) reaches from z = -4.5 to -1.5: cubes piled back that far end the game.
// - The lane runs from a low back wall at z = -5 (it keeps pushed-back cubes on the floor, behind the
//   danger box) to the far wall at z = 9: a shot covers the 12 units in 0.4 s.
// - The premade corner StartPos and the spacing Offset = 1.1 leave 0.1 between neighbours of the opening
//   rows. Triggers sense triggers too, so two neighbours' sensors meet at a gap of twice a trigger's
//   reach beyond its faces: the trigger's edge of 1.06 (0.03 beyond each face) keeps that at 0.06, under
//   the 0.1, so equal neighbours do not merge while they drop, while cubes resting face to face (gap 0)
//   still sense each other. The rows stand at z = 6, 4.9, 3.8, 2.7, well clear of the danger box.
// - Mass 3 makes the one-step hop forces (1100 up, 800 forward, in newtons) a hop of about 6 units/s up
//   and 4.4 units/s forward; the aimed hop sets its velocity directly and does not depend on mass. A
//   linear drag of 0.1 costs an aimed hop of 1.3 s about 6 % of its reach, which the trigger's margin
//   and the landing roll make up; angular drag 0.5 lets a spinning cube settle within a second or two.
// - The camera stands behind and above the launch point and looks down the lane, pitched so that the
//   far wall sits near the top of a portrait screen and the launch point in its lower third.
#include <array>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace game::arena {

inline constexpr float kCubeEdge = 1.0f;
inline constexpr float kLaneInnerWidth = 5.2f;
inline constexpr float kLaneHalfWidth = kLaneInnerWidth * 0.5f;
inline constexpr float kFloorTop = 0.0f;
inline constexpr float kFloorThickness = 1.0f;
inline constexpr float kBackWallZ = -5.0f;  // inner face
inline constexpr float kFarWallZ = 9.0f;    // inner face
inline constexpr float kWallThickness = 0.5f;
inline constexpr float kSideWallHeight = 4.0f;
inline constexpr float kFarWallHeight = 6.0f;
inline constexpr float kBackWallHeight = 1.5f;

inline constexpr engine::Vector3 kInitPos{0.0f, kFloorTop + kCubeEdge * 0.5f, -3.0f};
inline constexpr engine::Vector3 kStartPos{-1.65f, 1.0f, 6.0f};
inline constexpr float kOffset = 1.1f;

// The cube body and its contact sensor: the trigger's edge, 1.06, reaches 0.03 beyond each face.
inline constexpr float kCubeMass = 3.0f;
inline constexpr float kCubeDrag = 0.1f;
inline constexpr float kCubeAngularDrag = 0.5f;
inline constexpr float kTriggerEdge = 1.06f;
// The booster overlays sit just outside the cube's faces.
inline constexpr float kOverlayEdge = 1.02f;
// Labels stand this far out from the cube's centre, on each face.
inline constexpr float kLabelDistance = kCubeEdge * 0.5f + 0.005f;

// Layers (0..31): cubes on their own layer, which the danger-zone query masks.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kBlockLayer = 8;
inline constexpr std::uint32_t kBoxOverlapMask = 1u << kBlockLayer;

// The aim guide: a thin strip on the floor from the launch point to the far wall.
inline constexpr float kDirectorWidth = 0.12f;
inline constexpr float kDirectorY = kFloorTop + 0.01f;
// One tile of its dotted texture covers this much of its length, so the dots keep their spacing.
inline constexpr float kDirectorTileLength = 0.5f;
// The danger marker lies on the floor over the danger box.
inline constexpr engine::Vector3 kSpriteWarningPos{0.0f, kFloorTop + 0.02f, -3.0f};
inline constexpr engine::Vector3 kSpriteWarningScale{kLaneInnerWidth, 1.0f, 3.0f};
inline constexpr engine::Color kWarningNormal{1.0f, 1.0f, 1.0f, 0.18f};
inline constexpr engine::Color kWarningRed{0.95f, 0.16f, 0.16f, 0.75f};

// Where the booster buttons are placed over the arena: either side of the launch point and in front of it,
// so they show below the lane's front edge, clear of the waiting cube wherever it is dragged.
inline constexpr engine::Vector3 kBoomWorld{-2.0f, kFloorTop, -4.6f};
inline constexpr engine::Vector3 kRainbowWorld{2.0f, kFloorTop, -4.6f};

// The camera: behind and above the launch point, pitched down the lane. Degrees.
inline constexpr engine::Vector3 kCameraPosition{0.0f, 7.0f, -10.5f};
inline constexpr engine::Vector3 kCameraEuler{27.0f, 0.0f, 0.0f};
inline constexpr float kCameraFieldOfView = 60.0f;

// A restored cube must lie in this box: the lane with a margin for cubes saved in mid-air (the
// opening drop starts 7 above the floor); anything else is a damaged save.
inline constexpr engine::Vector3 kRestoreMin{-kLaneHalfWidth - 1.0f, kFloorTop - 1.0f, kBackWallZ - 1.0f};
inline constexpr engine::Vector3 kRestoreMax{kLaneHalfWidth + 1.0f, kFloorTop + 12.0f, kFarWallZ + 1.0f};

// Effects: how long each plays before it returns itself to the pool, seconds. The controller returns
// the merge, combo and impact effects earlier (0.5 s, 1 s and 0.4 s); these are the safety net.
inline constexpr float kMatchEffectSeconds = 0.7f;
inline constexpr float kComboEffectSeconds = 1.3f;
inline constexpr float kImpactEffectSeconds = 0.6f;
inline constexpr float kExplosionSeconds = 0.8f;

// Cube colours by index modulo the table's length, from value 2 upwards: a warm-to-cool wheel that
// keeps neighbouring values apart. The text colour is carried for the renderer's labels.
struct ColorEntry {
    engine::Color block;
    engine::Color text;
};
inline constexpr engine::Color kLightText = engine::Color::FromBytes(255, 255, 255);
inline constexpr engine::Color kDarkText = engine::Color::FromBytes(58, 52, 66);
inline constexpr std::array<ColorEntry, 14> kBlockColors{{
    {engine::Color::FromBytes(242, 95, 92), kLightText},    // 2      coral
    {engine::Color::FromBytes(255, 181, 71), kDarkText},    // 4      amber
    {engine::Color::FromBytes(249, 224, 92), kDarkText},    // 8      lemon
    {engine::Color::FromBytes(123, 211, 137), kDarkText},   // 16     mint
    {engine::Color::FromBytes(63, 182, 178), kLightText},   // 32     teal
    {engine::Color::FromBytes(74, 144, 226), kLightText},   // 64     blue
    {engine::Color::FromBytes(122, 111, 240), kLightText},  // 128    indigo
    {engine::Color::FromBytes(184, 107, 224), kLightText},  // 256    violet
    {engine::Color::FromBytes(238, 111, 176), kLightText},  // 512    pink
    {engine::Color::FromBytes(255, 138, 91), kLightText},   // 1024   tangerine
    {engine::Color::FromBytes(80, 200, 120), kLightText},   // 2048   emerald
    {engine::Color::FromBytes(43, 179, 227), kLightText},   // 4096   sky
    {engine::Color::FromBytes(201, 162, 39), kLightText},   // 8192   old gold
    {engine::Color::FromBytes(142, 154, 175), kLightText},  // 16384  slate
}};

}  // namespace game::arena
