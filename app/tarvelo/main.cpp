// The game's entry point. Until the window lands it runs the engine headless for a few seconds at
// the real 60 frames per second, with the player's data directory and preference store opened, and
// says so.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"

namespace {
struct Options {
    int frames = 180;
    unsigned long long seed = 0;
    bool seeded = false;
    bool help = false;
    std::string error;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                o.error = std::string(arg) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            if (const char* v = value()) o.frames = std::atoi(v);
        } else if (arg == "--seconds") {
            if (const char* v = value()) o.frames = static_cast<int>(std::atof(v) * 60.0);
        } else if (arg == "--seed") {
            if (const char* v = value()) {
                o.seed = std::strtoull(v, nullptr, 10);
                o.seeded = true;
            }
        } else if (arg == "--data-dir") {
            if (const char* v = value()) engine::DataDirectory::SetOverride(v);
        } else {
            o.error = "unknown option " + std::string(arg);
        }
    }
    if (o.frames < 1) o.frames = 1;
    return o;
}

constexpr const char* kUsage =
    "Usage: tarvelo [--frames N | --seconds S] [--seed N] [--data-dir DIR]\n"
    "  --frames N     frames to run (default 180, three seconds)\n"
    "  --seconds S    seconds to run at 60 frames per second\n"
    "  --seed N       fixed random seed for a repeatable game\n"
    "  --data-dir DIR where the player's data lives (also TARVELO_DATA_DIR)\n";
}  // namespace

int main(int argc, char** argv) {
    Options options = Parse(argc, argv);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "tarvelo: %s\n%s", options.error.c_str(), kUsage);
        return 2;
    }

    std::string dataDir = engine::DataDirectory::Path();
    engine::PreferenceStore::Open(dataDir + "/" + engine::PreferenceStore::kDefaultFileName);

    engine::HeadlessHarness::Options harnessOptions;
    harnessOptions.seed = options.seeded ? options.seed : static_cast<unsigned long long>(std::time(nullptr));
    engine::HeadlessHarness harness(harnessOptions);

    std::printf("Tarvelo runs headless for now (the window arrives with the renderer): %d frames at 60 fps, "
                "player data in %s\n",
                options.frames, dataDir.c_str());
    std::fflush(stdout);

    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::microseconds(16667);
    for (int i = 0; i < options.frames; ++i) {
        harness.Step();
        next += frame;
        std::this_thread::sleep_until(next);
    }
    engine::PreferenceStore::Current().Save();
    std::printf("Tarvelo stopped after %lld frames.\n", harness.FramesRun());
    return 0;
}
