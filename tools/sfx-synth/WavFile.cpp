/*
 * Builds the whole WAV image in memory, a 44-byte header and then the samples, and writes it in
 * one go. The Put helpers append numbers low byte first, as RIFF requires, so the result does not
 * depend on the host's byte order.
 */
#include "tools/sfx-synth/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace sfx {

namespace {

void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::string& path, const Signal& signal) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(signal.size() * kBlockAlign);

    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size counts what follows its own field: the remaining 36 header bytes plus the
    // data. One second of sound is 88200 data bytes, giving 88236.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, kChannels);
    PutU32(bytes, kSampleRate);
    PutU32(bytes, kSampleRate * kBlockAlign);
    PutU16(bytes, kBlockAlign);
    PutU16(bytes, kBits);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (float s : signal) {
        // Clamping comes first so that a loud sample saturates instead of wrapping round. Full
        // scale maps to ±32767, and 0.5 becomes 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "sfx-synth: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failure here counts too; the close
    // runs even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "sfx-synth: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace sfx
