#include "ScreenshotPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

std::string ScreenshotPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    if (fs::is_directory(status)) {
        return "it is a folder; name the PNG file to write, e.g. " + (fs::path(path) / "shot.png").string();
    }
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) return "it is not a regular file";

    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const fs::file_status folderStatus = fs::status(folder, ignored);
    if (!fs::exists(folderStatus)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folderStatus)) return folder.string() + " is not a folder";

    // Appending changes nothing in a file that is there, and proves the place writable where permissions,
    // a read-only disk or a pseudo file system would refuse the PNG.
    std::FILE* probe = std::fopen(path.c_str(), "ab");
    if (probe == nullptr) return std::string("it cannot be written (") + std::strerror(errno) + ")";
    std::fclose(probe);
    if (!existed) fs::remove(path, ignored);
    return "";
}

}  // namespace app
