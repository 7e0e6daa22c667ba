/*
 * Computes the eases that need trigonometry, powers, roots or piecewise parabolas.
 * Easing::Evaluate handles the polynomial ones inline, clamps t and hands the rest to the switch
 * below, so the formulas count on t lying in 0..1. Nothing here keeps state, and the In and InOut
 * bounces are mirrored or halved copies of the Out curve.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

// Four parabolas of equal steepness, k being 2.75 squared, so that neighbouring arcs meet at 1. At
// t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second, 0.5/2.75 away from its low
// point, gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// Elastic: period 0.3 of the duration (0.45 for InOut), amplitude 1.
float InElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The quarter-period shift puts the sine at -1 when t reaches 1, so the negated product lands
    // on 1. At t = 0 the power is still 2^-10, hence the early exits for exact ends.
    float s = period / 4.0f;
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / period));
}

float OutElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / period) + 1.0f;
}

}  // namespace

float Easing::EvaluateCurved(Ease ease, float t) {
    switch (ease) {
        case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        // Without the test t = 0 would give 2^-10, about 0.001, instead of 0.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
        case Ease::InElastic: return InElastic(t, 0.3f);
        case Ease::OutElastic: return OutElastic(t, 0.3f);
        case Ease::InOutElastic:
            // Both halves run at double speed and half height: t = 0.25 reads InElastic at 0.5.
            if (t < 0.5f) return 0.5f * InElastic(2.0f * t, 0.45f);
            return 0.5f * OutElastic(2.0f * t - 1.0f, 0.45f) + 0.5f;
        default: return t;
    }
}

}  // namespace engine
