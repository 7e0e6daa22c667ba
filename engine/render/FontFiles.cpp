/*
 * Looks fonts up by exact file name, first directly inside the caller's folders and then through
 * the whole system font tree. Find stops at the first name with a hit, while FindAll gathers one
 * path per name; both go through FindOne, where an empty string means not found.
 */
#include "engine/render/FontFiles.h"

#include <filesystem>
#include <system_error>

namespace engine::render {

namespace {

constexpr const char* kSystemFontRoot = "/usr/share/fonts";

std::string FindOne(const std::string& fileName, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    // With the error_code overloads a missing folder or font root counts as no match instead of
    // throwing.
    std::error_code error;
    for (const std::string& folder : folders) {
        fs::path candidate = fs::path(folder) / fileName;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    // A recursive walk, so the file is found whichever sub-folder its package puts it in.
    fs::recursive_directory_iterator it(kSystemFontRoot, fs::directory_options::skip_permission_denied, error);
    for (fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        if (it->path().filename() == fileName && it->is_regular_file(error)) return it->path().string();
    }
    return {};
}

}  // namespace

const std::vector<std::string>& FontFiles::DefaultFontNames() {
    static const std::vector<std::string> names{"LeagueSpartan-Black.otf", "DejaVuSans-Bold.ttf"};
    return names;
}

std::string FontFiles::Find(const std::vector<std::string>& fileNames, const std::vector<std::string>& folders) {
    for (const std::string& name : fileNames) {
        std::string path = FindOne(name, folders);
        if (!path.empty()) return path;
    }
    return {};
}

std::vector<std::string> FontFiles::FindAll(const std::vector<std::string>& fileNames,
                                            const std::vector<std::string>& folders) {
    std::vector<std::string> found;
    for (const std::string& name : fileNames) {
        std::string path = FindOne(name, folders);
        // Missing names leave no gap, so positions may differ from fileNames; FontAtlas takes the
        // first path that opens as its primary font.
        if (!path.empty()) found.push_back(std::move(path));
    }
    return found;
}

}  // namespace engine::render
