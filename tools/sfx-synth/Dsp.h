#pragma once
// The few building blocks the sound recipes are made of: band-limited tones with envelopes and pitch glides,
// plucked strings, filtered noise, echo, mixing and peak normalisation. Everything works on mono float
// signals at 44.1 kHz, full scale ±1.
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 44100;

using Signal = std::vector<float>;

// One partial of a tone: its frequency as a multiple of the fundamental, its level relative to the
// fundamental, and an extra exponential decay rate (1/s) on top of the tone's own, so upper partials can die
// away first as they do on struck bars and bells.
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
    double decay = 0.0;
};

struct Tone {
    double seconds = 0.2;
    // The pitch glides exponentially from startHz to endHz over glideSeconds (endHz 0: no glide).
    double startHz = 440.0;
    double endHz = 0.0;
    double glideSeconds = 0.0;
    // Empty: a pure sine at the fundamental.
    std::vector<Partial> partials;
    // Amplitude envelope: a smooth rise over `attack` seconds, then e^(-decay·t), then a raised-cosine fade
    // over the last `release` seconds so that the tone always ends on zero.
    double attack = 0.003;
    double decay = 4.0;
    double release = 0.01;
    // Vibrato of vibratoCents (peak), vibratoHz per second, fading in after vibratoDelay seconds.
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double vibratoDelay = 0.0;
    // Partial n (counting the fundamental as 1) is scaled by e^(-(n-1)·dullness), the dullness moving
    // linearly from dullStart to dullEnd over the tone: a closing or opening mute, the "wah" of a trombone.
    double dullStart = 0.0;
    double dullEnd = 0.0;
};

Signal Render(const Tone& tone);

// A Karplus-Strong string: a burst of low-passed noise circulating in a delay line one period long. It dies
// away by 60 dB in about `ringSeconds` (sooner for the upper harmonics); `brightness` (0..1) is how hard it is
// struck.
Signal Pluck(double hz, double seconds, double ringSeconds, double brightness, std::uint32_t seed);

// White noise through a one-pole high-pass and low-pass (0 Hz: that filter off), shaped by a rise over
// `attack` seconds and e^(-decay·t).
Signal Noise(double seconds, double highpassHz, double lowpassHz, double attack, double decay, std::uint32_t seed);

Signal Silence(double seconds);

// Adds `source` × gain into `target` starting at `atSeconds`, growing `target` as needed.
void MixInto(Signal& target, const Signal& source, double atSeconds, float gain);

// A feedback delay: every `delaySeconds` the signal comes back `feedback` times quieter, `mix` sets the level
// of the echoes against the dry signal. Grows the signal by the echoes' tail (until they fall under -60 dB).
void Echo(Signal& signal, double delaySeconds, double feedback, double mix);

// Removes any DC offset (a one-pole high-pass at 20 Hz).
void BlockDc(Signal& signal);

// Smooth fades at both ends so that the first and last samples are exactly zero.
void FadeEnds(Signal& signal, double inSeconds, double outSeconds);

// Scales the signal so that its largest sample sits at `peakDbfs` (negative: under full scale).
void NormalizePeak(Signal& signal, double peakDbfs);

double Seconds(const Signal& signal);

}  // namespace sfx
