#pragma once
// Small stateless helpers: list order and copies, number rounding, angles, screen projection, a
// delayed call and a box-mesh builder. Random numbers come from the engine's uniform integer source
// (engine::Random::Range(lo, hi): lo included, hi excluded).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "engine/task/Task.h"
#include "game/foundation/Mesh.h"

namespace engine {
class Camera;
}

namespace game {

class Utility {
public:
    // In place, from the front: for i from 0 to count - 2, swaps element i with a random one of
    // [i, count). Fewer than 2 elements: unchanged, and no number is drawn.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i + 1 < count; ++i) {
            const int r = engine::Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(r)]);
        }
    }

    // A new array of `length` elements: the first min(length, old length) copied, the rest
    // `defaultValue`.
    template <class T>
    static std::vector<T> ResizeArray(const std::vector<T>& array, int length, const T& defaultValue) {
        TV_ASSERT(length >= 0, "ResizeArray takes a length of 0 or more");
        std::vector<T> resized(static_cast<std::size_t>(std::max(length, 0)), defaultValue);
        const std::size_t kept = std::min(resized.size(), array.size());
        std::copy(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(kept), resized.begin());
        return resized;
    }

    // False when either array is absent (null) or the lengths differ; otherwise whether every pair of
    // elements at the same index is equal (two empty arrays are equal).
    template <class T>
    static bool CompareArray(const std::vector<T>* a, const std::vector<T>* b) {
        if (a == nullptr || b == nullptr || a->size() != b->size()) return false;
        return std::equal(a->begin(), a->end(), b->begin());
    }

    // The value stored under `key`, or `defaultValue` when the key is absent (std::map,
    // std::unordered_map or anything with find/end).
    template <class Map, class Key, class Value>
    static Value GetValueOrDefault(const Map& map, const Key& key, Value defaultValue) {
        auto it = map.find(key);
        return it == map.end() ? std::move(defaultValue) : Value(it->second);
    }

    // value1 + (value2 - value1) * amount, not clamped.
    static float Lerp(float value1, float value2, float amount) { return value1 + (value2 - value1) * amount; }

    // Rounds to `fractNum` decimal places: value * 10^fractNum rounded to the nearest whole number
    // (ties to the even one), taken as a 32-bit int (saturating at its limits; NaN gives 0), then
    // divided by 10^fractNum. NormalizeFloat(2.5f, 0) is 2, NormalizeFloat(3.5f, 0) is 4.
    static float NormalizeFloat(float value, int fractNum);

    // The signed angle in degrees from vec1 to vec2 about the world up axis: the unsigned angle
    // between them (0 when the product of their lengths is below 1e-15), positive when
    // up . (vec1 x vec2) >= 0. In -180..180.
    static float AngleInDeg(engine::Vector3 vec1, engine::Vector3 vec2);

    // The screen point (pixels, origin bottom-left) of `worldPos`; a point on or behind the camera's
    // plane is first moved forward to just in front of it, so that it projects to the screen edge it
    // lies towards instead of a mirrored point.
    static engine::Vector3 WorldToScreenPointProjected(const engine::Camera& camera, engine::Vector3 worldPos);

    // A frame task that waits `time` seconds of game time (scaled: it stands still while the time
    // scale is 0), then calls `callback` if it is set. Start it with an owner, whose deactivation or
    // destruction cancels the call:
    //   engine::StartTask(this, Utility::CRDelayFunction(0.5f, [this] { Reveal(); }));
    static engine::Task CRDelayFunction(float time, std::function<void()> callback);

    // An axis-aligned box centred on the origin with edge lengths `size`: 24 vertices, four per face,
    // faces in the order bottom, left, front (+z), back (-z), right, top; each face's vertices carry
    // its outward normal and the uvs (1, 1), (0, 1), (0, 0), (1, 0); two outward-facing triangles
    // per face (see Mesh). `save` has no effect: meshes are never written to disk.
    static Mesh CreateCube(engine::Vector3 size, bool save);
};

}  // namespace game
