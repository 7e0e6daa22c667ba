// sfx-synth OUTPUT_DIR: renders every sound effect of the game into OUTPUT_DIR/<name>.wav (16-bit, 44.1 kHz,
// mono). The build runs it, so the WAVs are never committed. Exit 0 on success, 1 when a file could not be
// written, 2 on bad usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sfx-synth/Sounds.h"
#include "tools/sfx-synth/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfx-synth OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "sfx-synth: cannot create %s: %s\n", dir.string().c_str(), error.message().c_str());
        return 1;
    }
    for (const sfx::Sound& sound : sfx::RenderAll()) {
        if (!sfx::WriteWav((dir / (sound.name + ".wav")).string(), sound.samples)) return 1;
    }
    return 0;
}
