#include "tools/sfx-synth/Sounds.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace sfx {

namespace {

// Semitones from A4.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

constexpr int kC5 = 3;
constexpr int kD5 = 5;
constexpr int kE5 = 7;
constexpr int kG5 = 10;
constexpr int kA5 = 12;
constexpr int kB5 = 14;
constexpr int kC6 = 15;
constexpr int kE6 = 19;
constexpr int kG6 = 22;

// A struck wooden bar: the strong 4th and 10th partials of a marimba, dying much faster than the
// fundamental.
std::vector<Partial> MarimbaPartials() { return {{1.0, 1.0, 0.0}, {4.0, 0.35, 25.0}, {9.9, 0.10, 60.0}}; }

// A small bell: slightly inharmonic partials, the upper ones short.
std::vector<Partial> BellPartials() { return {{1.0, 1.0, 0.0}, {2.76, 0.30, 12.0}, {5.40, 0.12, 30.0}}; }

// Odd harmonics falling off steeply: a square wave's hollow colour without its harshness.
std::vector<Partial> SoftSquarePartials() { return {{1.0, 1.0, 0.0}, {3.0, 0.22, 6.0}, {5.0, 0.08, 12.0}}; }

// A brass-like sawtooth: every harmonic at 1/n up to 14.
std::vector<Partial> BrassPartials() {
    std::vector<Partial> partials;
    for (int n = 1; n <= 14; ++n) partials.push_back({static_cast<double>(n), 1.0 / n, 0.0});
    return partials;
}

// A cube leaves the launch point: a quick downward "whomp" with a breath of air.
Signal BlockDown() {
    Tone body;
    body.seconds = 0.20;
    body.startHz = 520.0;
    body.endHz = 150.0;
    body.glideSeconds = 0.14;
    body.partials = {{1.0, 1.0, 0.0}, {2.0, 0.25, 20.0}};
    body.attack = 0.004;
    body.decay = 14.0;
    body.release = 0.03;
    Signal out = Render(body);
    MixInto(out, Noise(0.16, 600.0, 3500.0, 0.01, 28.0, 11), 0.0, 0.35f);
    return out;
}

// A cube lands against another or the wall: a short wooden knock, a low thump under a damped pluck.
Signal Put() {
    Signal out = Pluck(Note(kE5 - 12), 0.16, 0.09, 0.55, 23);
    Tone thump;
    thump.seconds = 0.09;
    thump.startHz = 170.0;
    thump.endHz = 95.0;
    thump.glideSeconds = 0.06;
    thump.attack = 0.002;
    thump.decay = 40.0;
    thump.release = 0.02;
    MixInto(out, Render(thump), 0.0, 0.9f);
    return out;
}

// A merge: two marimba notes a fifth apart, the second a grace note after the first, with a short echo.
// Each combo step starts one note higher on the pentatonic scale.
Signal Combo(int rootSemitones) {
    Tone root;
    root.seconds = 0.45;
    root.startHz = Note(rootSemitones);
    root.partials = MarimbaPartials();
    root.attack = 0.002;
    root.decay = 7.0;
    root.release = 0.05;
    Tone fifth = root;
    fifth.seconds = 0.40;
    fifth.startHz = Note(rootSemitones + 7);
    Signal out = Render(root);
    MixInto(out, Render(fifth), 0.055, 0.7f);
    Echo(out, 0.11, 0.25, 0.25);
    return out;
}

// One beat of the danger warning: a bright blip that bends down a little, clear over the arena's sounds.
Signal WarningBeat() {
    Tone blip;
    blip.seconds = 0.14;
    blip.startHz = Note(kA5);
    blip.endHz = Note(kA5 - 1);
    blip.glideSeconds = 0.10;
    blip.partials = {{1.0, 1.0, 0.0}, {3.0, 1.0 / 9.0, 0.0}, {5.0, 1.0 / 25.0, 0.0}};
    blip.attack = 0.003;
    blip.decay = 16.0;
    blip.release = 0.03;
    return Render(blip);
}

// "Wah, wah, wah, waaah": four brass notes sliding down by semitones, each opening from a mute, the last
// held with a growing vibrato and sagging at the end.
Signal GameOverCartoon() {
    Signal out;
    const double starts[] = {0.0, 0.34, 0.68, 1.02};
    const int notes[] = {-2, -3, -4, -5};  // G4, F#4, F4, E4
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Tone note;
        note.seconds = last ? 1.05 : 0.36;
        note.startHz = Note(notes[i]);
        note.endHz = last ? Note(notes[i] - 1) : 0.0;
        note.glideSeconds = last ? 1.05 : 0.0;
        note.partials = BrassPartials();
        note.attack = 0.03;
        note.decay = last ? 0.9 : 1.5;
        note.release = last ? 0.25 : 0.06;
        note.dullStart = 1.1;
        note.dullEnd = last ? 0.35 : 0.45;
        note.vibratoHz = last ? 5.5 : 0.0;
        note.vibratoCents = last ? 35.0 : 0.0;
        note.vibratoDelay = 0.2;
        MixInto(out, Render(note), starts[i], 1.0f);
    }
    return out;
}

// Coins spent: three bell notes falling (G6, E6, C6) over a soft shake of noise.
Signal CoinUse() {
    Signal out;
    const int notes[] = {kG6, kE6, kC6};
    for (int i = 0; i < 3; ++i) {
        Tone bell;
        bell.seconds = i == 2 ? 0.30 : 0.12;
        bell.startHz = Note(notes[i]);
        bell.partials = BellPartials();
        bell.attack = 0.002;
        bell.decay = i == 2 ? 9.0 : 18.0;
        bell.release = 0.03;
        MixInto(out, Render(bell), 0.065 * i, 0.8f);
    }
    MixInto(out, Noise(0.12, 4000.0, 0.0, 0.005, 30.0, 37), 0.0, 0.18f);
    return out;
}

// Coins received: the classic coin leap of a fourth (B5 to E6), then a few high sparkles and an echo.
Signal CoinGet() {
    Tone first;
    first.seconds = 0.075;
    first.startHz = Note(kB5);
    first.partials = SoftSquarePartials();
    first.attack = 0.002;
    first.decay = 3.0;
    first.release = 0.012;
    Tone second = first;
    second.seconds = 0.40;
    second.startHz = Note(kE6);
    second.decay = 8.0;
    second.release = 0.08;
    Signal out = Render(first);
    MixInto(out, Render(second), 0.07, 1.0f);

    const double sparkleAt[] = {0.12, 0.17, 0.23, 0.30};
    const int sparkleNote[] = {kE6 + 12, kB5 + 12, kG6 + 12, kE6 + 12};
    for (int i = 0; i < 4; ++i) {
        Tone ping;
        ping.seconds = 0.08;
        ping.startHz = Note(sparkleNote[i]);
        ping.attack = 0.001;
        ping.decay = 40.0;
        ping.release = 0.02;
        MixInto(out, Render(ping), sparkleAt[i], 0.22f - 0.03f * static_cast<float>(i));
    }
    Echo(out, 0.09, 0.22, 0.2);
    return out;
}

// A UI press: a tiny downward chirp with a tick of noise on top.
Signal ButtonClick() {
    Tone chirp;
    chirp.seconds = 0.06;
    chirp.startHz = 1500.0;
    chirp.endHz = 900.0;
    chirp.glideSeconds = 0.025;
    chirp.attack = 0.001;
    chirp.decay = 55.0;
    chirp.release = 0.015;
    Signal out = Render(chirp);
    MixInto(out, Noise(0.012, 3000.0, 0.0, 0.0005, 300.0, 53), 0.0, 0.3f);
    return out;
}

Sound Finish(const char* name, Signal samples, double peakDbfs) {
    BlockDc(samples);
    FadeEnds(samples, 0.001, 0.008);
    NormalizePeak(samples, peakDbfs);
    return {name, std::move(samples)};
}

}  // namespace

std::vector<Sound> RenderAll() {
    std::vector<Sound> sounds;
    sounds.push_back(Finish("se_blockdown", BlockDown(), -5.0));
    sounds.push_back(Finish("put", Put(), -4.0));
    const int comboRoots[] = {kC5, kD5, kE5, kG5, kA5};
    for (int i = 0; i < 5; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "combo%02d", i);
        sounds.push_back(Finish(name, Combo(comboRoots[i]), -3.0));
    }
    sounds.push_back(Finish("eff_common_btn_01", WarningBeat(), -8.0));
    sounds.push_back(Finish("game_over_cartoon", GameOverCartoon(), -6.0));
    sounds.push_back(Finish("coin_use", CoinUse(), -4.0));
    sounds.push_back(Finish("coin_get", CoinGet(), -3.0));
    sounds.push_back(Finish("ButtonClick", ButtonClick(), -7.0));
    return sounds;
}

}  // namespace sfx
