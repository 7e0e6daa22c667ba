#pragma once
// Writes a signal as a 16-bit PCM mono RIFF/WAVE file at 44.1 kHz.
#include <string>

#include "tools/sfx-synth/Dsp.h"

namespace sfx {

// Samples outside ±1 are clamped; rounding is to nearest. Returns false (and says why on stderr) when the file
// cannot be written.
bool WriteWav(const std::string& path, const Signal& signal);

}  // namespace sfx
