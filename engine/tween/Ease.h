#pragma once
// Robert Penner's easing equations. Each maps normalised time t in 0..1 to progress, 0 at t = 0 and
// 1 at t = 1; Back and Elastic overshoot in between.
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

    // t outside 0..1 is clamped. `overshoot` is used by the Back eases only.
    static float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);
};

}  // namespace engine
