/*
 * Reads, replaces and removes one small file. Write fills a temporary sibling, flushes it and
 * renames it over the target, so readers see either the old content or the new. An empty mPath
 * marks a file that is not stored, and each method checks for it.
 */
#include "services/cloud/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace services::cloud {

// Adds a slash only where needed: "/data" and "/data/" with "a.json" both give "/data/a.json".
PrivateFile::PrivateFile(const std::string& directory, const std::string& name) {
    if (!directory.empty()) mPath = directory + (directory.back() == '/' ? "" : "/") + name;
}

std::optional<std::string> PrivateFile::Read() const {
    if (mPath.empty()) return std::nullopt;
    std::FILE* file = std::fopen(mPath.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    // fread returns 0 both at the end and on an error, so ferror must tell them apart before
    // closing. An empty file gives an empty string, not nullopt.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

bool PrivateFile::Write(const std::string& text) const {
    if (mPath.empty()) return true;
    const std::string temporary = mPath + ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        engine::Log::Error("[CloudApp]>>cannot write " + temporary + ": " + std::strerror(errno));
        return false;
    }
    // An existing file keeps its old mode through O_CREAT; this makes it the owner's alone.
    bool ok = ::fchmod(descriptor, 0600) == 0;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers 6
        // from offset 4.
        const ssize_t step = ::write(descriptor, text.data() + written, text.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) ok = false;
        else written += static_cast<std::size_t>(step);
    }
    // The data must reach the disk before the rename exposes it. The calls stand left of "&& ok"
    // so they run even after a failure; otherwise the descriptor would leak.
    ok = ::fsync(descriptor) == 0 && ok;
    ok = ::close(descriptor) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), mPath.c_str()) == 0;
    if (!ok) {
        engine::Log::Error("[CloudApp]>>cannot write " + mPath + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}

void PrivateFile::Remove() const {
    if (!mPath.empty()) ::unlink(mPath.c_str());
}

}  // namespace services::cloud
