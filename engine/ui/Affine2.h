#pragma once
// A 2D affine map p -> (a*x + c*y + tx, b*x + d*y + ty): the columns (a, b) and (c, d) are where the
// local x and y axes go. UI layout composes one per rectangle, local units to screen pixels.
#include "engine/core/Vector2.h"

namespace engine::ui {

struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False (and `out` untouched) when the map flattens the plane (a zero scale).
    bool Inverse(Affine2& out) const {
        float det = a * d - b * c;
        if (det == 0.0f) return false;
        float inv = 1.0f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
};

}  // namespace engine::ui
