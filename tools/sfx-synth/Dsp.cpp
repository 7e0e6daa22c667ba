/*
 * Synthesises mono signals and reshapes them in place. Render, Pluck and Noise each return a new
 * signal, which MixInto and Echo can layer and lengthen. Phases, filter states and noise
 * generators start afresh in each call, so equal arguments give equal samples. Finishing has an
 * order: BlockDc after FadeEnds would lift the ends off zero, and NormalizePeak comes last because
 * the other two change the peak.
 */
#include "tools/sfx-synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Partials at or above this frequency are left out, so nothing folds back under the Nyquist limit.
constexpr double kHighestPartialHz = 0.45 * kSampleRate;

std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate)); }

// A raised-cosine ramp from 0 at x = 0 to 1 at x = 1: no corner at either end, so no click.
double SmoothStep(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// xorshift32: a fixed, portable sequence, so every build writes the same bytes.
class NoiseSource {
public:
    // Zero would map to itself under the shifts and xors for ever, so that seed is swapped for a
    // nonzero constant.
    explicit NoiseSource(std::uint32_t seed) : mState(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<float>(mState) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t mState;
};

double OnePoleCoefficient(double hz) { return 1.0 - std::exp(-2.0 * kPi * hz / kSampleRate); }

}  // namespace

Signal Render(const Tone& tone) {
    const std::size_t count = SampleCount(tone.seconds);
    Signal out(count, 0.0f);
    const std::vector<Partial> partials = tone.partials.empty() ? std::vector<Partial>{Partial{}} : tone.partials;
    // Each partial carries a running phase because the pitch moves: taking sin(2π·hz·t) from the
    // current hz would make the phase jump during a glide or vibrato.
    std::vector<double> phases(partials.size(), 0.0);
    const double endHz = tone.endHz > 0.0 ? tone.endHz : tone.startHz;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double hz = tone.startHz;
        if (tone.glideSeconds > 0.0) {
            // Equal times cover equal musical intervals: halfway from 520 to 150 Hz gives about
            // 279 Hz, not 335. startHz must be above zero, and g stops at 1 to hold endHz after
            // the glide.
            const double g = std::min(1.0, t / tone.glideSeconds);
            hz = tone.startHz * std::pow(endHz / tone.startHz, g);
        } else {
            hz = endHz;
        }
        if (tone.vibratoHz > 0.0 && t > tone.vibratoDelay) {
            const double depth = tone.vibratoCents * SmoothStep((t - tone.vibratoDelay) / 0.15);
            hz *= std::pow(2.0, depth * std::sin(2.0 * kPi * tone.vibratoHz * (t - tone.vibratoDelay)) / 1200.0);
        }
        const double progress = tone.seconds > 0.0 ? t / tone.seconds : 0.0;
        const double dullness = tone.dullStart + (tone.dullEnd - tone.dullStart) * progress;

        double sample = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const Partial& partial = partials[p];
            const double partialHz = hz * partial.ratio;
            phases[p] += 2.0 * kPi * partialHz / kSampleRate;
            if (phases[p] > 2.0 * kPi) phases[p] -= 2.0 * kPi;
            // The phase has already advanced, so a partial that drops back below the limit during
            // a glide resumes where it would have been.
            if (partialHz >= kHighestPartialHz) continue;
            const double level = partial.gain * std::exp(-partial.decay * t) * std::exp(-(partial.ratio - 1.0) * dullness);
            sample += level * std::sin(phases[p]);
        }
        const double rise = tone.attack > 0.0 ? SmoothStep(t / tone.attack) : 1.0;
        const double fall = tone.release > 0.0 ? SmoothStep((tone.seconds - t) / tone.release) : 1.0;
        out[i] = static_cast<float>(sample * rise * fall * std::exp(-tone.decay * t));
    }
    return out;
}

Signal Pluck(double hz, double seconds, double ringSeconds, double brightness, std::uint32_t seed) {
    const std::size_t count = SampleCount(seconds);
    // The delay is a whole number of samples: 329.63 Hz gives 133.79, hence 134 cells. A cell
    // needs a distinct neighbour, so there are at least two.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(kSampleRate / hz)));
    NoiseSource noise(seed);
    std::vector<double> line(period);
    // The excitation: noise low-passed by the brightness, so a soft strike has fewer high harmonics.
    const double a = 0.05 + 0.95 * std::clamp(brightness, 0.0, 1.0);
    double lp = 0.0;
    for (double& v : line) {
        lp += a * (noise.Next() - lp);
        v = lp;
    }
    // The averaging loop damps a constant offset least of all, so the burst's mean would linger
    // under the note.
    double mean = 0.0;
    for (double v : line) mean += v;
    mean /= static_cast<double>(period);
    for (double& v : line) v -= mean;

    // Each trip round the loop averages neighbours (a gentle low-pass) and scales by `loss`; hz × ringSeconds
    // trips bring the fundamental down by 60 dB.
    const double trips = std::max(1.0, hz * ringSeconds);
    // For 329.63 Hz and 0.09 s there are about 29.7 trips, and 0.001^(1/29.7) is about 0.79 per
    // trip.
    const double loss = std::pow(0.001, 1.0 / trips);
    Signal out(count, 0.0f);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (at + 1) % period;
        const double value = line[at];
        line[at] = loss * 0.5 * (line[at] + line[next]);
        out[i] = static_cast<float>(value);
        at = next;
    }
    return out;
}

Signal Noise(double seconds, double highpassHz, double lowpassHz, double attack, double decay, std::uint32_t seed) {
    const std::size_t count = SampleCount(seconds);
    Signal out(count, 0.0f);
    NoiseSource noise(seed);
    // A coefficient of 0 keeps hpState at zero, so nothing is subtracted; 1 makes lpState equal
    // its input. That switches a filter off without a branch in the loop.
    const double hpA = highpassHz > 0.0 ? OnePoleCoefficient(highpassHz) : 0.0;
    const double lpA = lowpassHz > 0.0 ? OnePoleCoefficient(lowpassHz) : 1.0;
    double hpState = 0.0;
    double lpState = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double x = noise.Next();
        hpState += hpA * (x - hpState);
        x -= hpState;
        lpState += lpA * (x - lpState);
        const double env = (attack > 0.0 ? SmoothStep(t / attack) : 1.0) * std::exp(-decay * t);
        out[i] = static_cast<float>(lpState * env);
    }
    return out;
}

Signal Silence(double seconds) { return Signal(SampleCount(seconds), 0.0f); }

// Samples are summed without clipping, so a mix may pass ±1 until it is normalised. `source` must
// not be `target` itself, as the resize would lengthen both.
void MixInto(Signal& target, const Signal& source, double atSeconds, float gain) {
    const std::size_t offset = SampleCount(atSeconds);
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

void Echo(Signal& signal, double delaySeconds, double feedback, double mix) {
    const std::size_t delay = std::max<std::size_t>(1, SampleCount(delaySeconds));
    // A feedback of 0.25 needs 6.91 / 1.39 = 4.98, so 5 repeats; the 0.9 cap bounds the tail at
    // 66. Zero is handled apart because its logarithm is infinite.
    const double fb = std::clamp(feedback, 0.0, 0.9);
    // Echoes until the n-th falls under -60 dB: fb^n < 0.001.
    const int repeats = fb > 0.0 ? static_cast<int>(std::ceil(std::log(0.001) / std::log(fb))) : 1;
    const std::size_t dryLength = signal.size();
    signal.resize(dryLength + delay * static_cast<std::size_t>(repeats), 0.0f);
    Signal wet(signal.size(), 0.0f);
    for (std::size_t i = delay; i < signal.size(); ++i) {
        // `signal` is still dry here, so the first echo enters unscaled and later ones shrink by
        // fb. With feedback and mix both 0.25, the echoes land at 0.25, 0.0625 and so on.
        wet[i] = static_cast<float>((i - delay < dryLength ? signal[i - delay] : 0.0f) + fb * wet[i - delay]);
    }
    for (std::size_t i = 0; i < signal.size(); ++i) signal[i] += static_cast<float>(mix) * wet[i];
}

void BlockDc(Signal& signal) {
    const double a = OnePoleCoefficient(20.0);
    double low = 0.0;
    for (float& s : signal) {
        // `low` follows the slow average with a time constant near 350 samples (8 ms), so a steady
        // offset fades out rather than vanishing at once.
        low += a * (s - low);
        s = static_cast<float>(s - low);
    }
}

void FadeEnds(Signal& signal, double inSeconds, double outSeconds) {
    const std::size_t n = signal.size();
    if (n == 0) return;
    // At least one sample is faded even for zero seconds, which puts the end itself at
    // SmoothStep(0) = 0. In a very short signal the two ramps overlap and multiply.
    const std::size_t in = std::min(n, std::max<std::size_t>(1, SampleCount(inSeconds)));
    const std::size_t out = std::min(n, std::max<std::size_t>(1, SampleCount(outSeconds)));
    for (std::size_t i = 0; i < in; ++i) signal[i] *= static_cast<float>(SmoothStep(static_cast<double>(i) / in));
    for (std::size_t i = 0; i < out; ++i) {
        signal[n - 1 - i] *= static_cast<float>(SmoothStep(static_cast<double>(i) / out));
    }
}

void NormalizePeak(Signal& signal, double peakDbfs) {
    float peak = 0.0f;
    for (float s : signal) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0f) return;
    const float scale = static_cast<float>(std::pow(10.0, peakDbfs / 20.0)) / peak;
    for (float& s : signal) s *= scale;
}

double Seconds(const Signal& signal) { return static_cast<double>(signal.size()) / kSampleRate; }

}  // namespace sfx
