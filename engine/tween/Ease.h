#pragma once
// Robert Penner's easing equations. Each maps normalised time t in 0..1 to progress, 0 at t = 0 and
// 1 at t = 1; Back and Elastic overshoot in between.
#include "engine/core/Mathf.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InCirc, OutCirc, InOutCirc,
    InExpo, OutExpo, InOutExpo,
    InElastic, OutElastic, InOutElastic,
};

class Easing {
public:
    // How far Back eases overshoot: 1.70158 gives a 10 % overshoot.
    static constexpr float DefaultOvershoot = 1.70158f;

    // t outside 0..1 is clamped. `overshoot` is used by the Back eases only. The polynomial eases
    // (the common ones) are written here so that a tween's per-frame update inlines them.
    static float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot) {
        t = Mathf::Clamp01(t);
        const float s = overshoot;
        switch (ease) {
            case Ease::Linear: return t;
            case Ease::InQuad: return t * t;
            case Ease::OutQuad: return -t * (t - 2.0f);
            case Ease::InOutQuad:
                if (t < 0.5f) return 2.0f * t * t;
                return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
            case Ease::InCubic: return t * t * t;
            case Ease::OutCubic: {
                float u = t - 1.0f;
                return u * u * u + 1.0f;
            }
            case Ease::InOutCubic: {
                if (t < 0.5f) return 4.0f * t * t * t;
                float u = 2.0f * t - 2.0f;
                return 0.5f * (u * u * u + 2.0f);
            }
            case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
            case Ease::OutBack: {
                float u = t - 1.0f;
                return u * u * ((s + 1.0f) * u + s) + 1.0f;
            }
            case Ease::InOutBack: {
                float s2 = s * 1.525f;
                float u = t * 2.0f;
                if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
                u -= 2.0f;
                return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
            }
            default: return EvaluateCurved(ease, t);
        }
    }

private:
    // Sine, Bounce, Circ, Expo and Elastic; t already clamped.
    static float EvaluateCurved(Ease ease, float t);
};

}  // namespace engine
