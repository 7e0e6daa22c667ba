/*
 * Renames a damaged database file to a time-stamped name, then moves its companions to match,
 * reporting failure only for the main file.
 */
#include "engine/core/CorruptFile.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#if defined(_WIN32)
    gmtime_s(&parts, &now);
#else
    gmtime_r(&now, &parts);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace

std::string MoveCorruptFileAside(const std::string& path, std::string& failure) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::string target = path + ".corrupt-" + UtcStamp();
    // Stamps have one-second resolution, so a second file within the same second gets "-2".
    for (int n = 2; fs::exists(target, error); ++n) target = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    // The main file goes first: if this fails, the companions have not been touched and still
    // match it.
    fs::rename(path, target, error);
    if (error) {
        failure = "cannot rename it: " + error.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, error)) fs::rename(path + suffix, target + suffix, error);
    }
    return target;
}

}  // namespace engine
