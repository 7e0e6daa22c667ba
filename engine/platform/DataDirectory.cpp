/*
 * Works out where the player's data lives, creates the folder when it is missing and hands out the
 * cached path. Path and Source take the lock and resolve on demand. SetOverride and Reset touch no
 * disk: they empty the cached path, so the next Path or Source resolves again.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
// `source` describes `resolved` only while that is not empty; ResolveLocked writes the two
// together. The mutex guards all the other fields.
struct DataDirectoryState {
    std::mutex mutex;
    std::string override;
    std::string resolved;  // empty until resolved
    DataDirectorySource source = DataDirectorySource::PlatformDefault;
};

DataDirectoryState& State() {
    static DataDirectoryState state;
    return state;
}

// Unset and empty variables both come back as an empty string, so callers test only empty().
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Folds "." and ".." by text alone, without following links: "saves/../data" run from /home/p
// becomes /home/p/data. If the working directory can't be read, the path comes back as given.
std::string Absolute(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    return error ? path : absolute.lexically_normal().string();
}

#if !defined(_WIN32)
std::string HomeDirectory() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) return home;
    // getpwuid is enough here: only the main thread resolves the directory, under the state's lock.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir) : std::string();
}
#endif

// The caller must hold state.mutex. It is not recursive, so nothing called from here may use Path
// or Source; PlatformDefault is fine because it takes no lock.
void ResolveLocked(DataDirectoryState& state) {
    if (!state.override.empty()) {
        state.resolved = Absolute(state.override);
        state.source = DataDirectorySource::Override;
    } else if (std::string fromEnvironment = EnvironmentValue(DataDirectory::kEnvironmentVariable);
               !fromEnvironment.empty()) {
        state.resolved = Absolute(fromEnvironment);
        state.source = DataDirectorySource::Environment;
    } else {
        state.resolved = DataDirectory::PlatformDefault();
        state.source = DataDirectorySource::PlatformDefault;
    }

    std::error_code error;
    // A folder that already exists leaves here with its permissions untouched. The error from this
    // test is ignored, since a missing folder is the normal first-run case.
    if (fs::is_directory(state.resolved, error)) return;
    bool created = fs::create_directories(state.resolved, error);
    if (error) {
        Log::Error("[DataDirectory] could not create " + state.resolved + ": " + error.message());
        return;
    }
    if (!created) return;  // another process made it in between
    // The directory holds the device id and the player's saves: nobody else needs to read it.
    fs::permissions(state.resolved, fs::perms::owner_all, fs::perm_options::replace, error);
    Log::Info("[DataDirectory] created " + state.resolved);
}
}  // namespace

void DataDirectory::SetOverride(std::string_view directory) {
    DataDirectoryState& state = State();
    std::lock_guard lock(state.mutex);
    state.override = std::string(directory);
    // The empty path is what marks the state as unresolved; `source` keeps its old value until the
    // next resolve.
    state.resolved.clear();
}

std::string DataDirectory::Path() {
    DataDirectoryState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.resolved.empty()) ResolveLocked(state);
    // The copy is made before the lock is released, so a later SetOverride can't change what the
    // caller holds.
    return state.resolved;
}

DataDirectorySource DataDirectory::Source() {
    DataDirectoryState& state = State();
    std::lock_guard lock(state.mutex);
    // Without this, an override just set would still report the previous source.
    if (state.resolved.empty()) ResolveLocked(state);
    return state.source;
}

std::string DataDirectory::PlatformDefault() {
    fs::path base;
#if defined(_WIN32)
    std::string appData = EnvironmentValue("LOCALAPPDATA");
    if (appData.empty()) appData = EnvironmentValue("APPDATA");
    if (!appData.empty()) base = fs::path(appData);
#elif defined(__APPLE__)
    std::string home = HomeDirectory();
    if (!home.empty()) base = fs::path(home) / "Library" / "Application Support";
#else
    // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
        base = fs::path(xdgDataHome);
    } else if (std::string home = HomeDirectory(); !home.empty()) {
        base = fs::path(home) / ".local" / "share";
    }
#endif
    if (base.empty()) {
        // Made absolute here, so a later change of working directory doesn't move a path that has
        // been cached.
        std::string fallback = Absolute("tarvelo-data");
        Log::Warning("[DataDirectory] no per-user directory on this system; using " + fallback);
        return fallback;
    }
    return (base / kAppFolderName).lexically_normal().string();
}

void DataDirectory::Reset() {
    DataDirectoryState& state = State();
    std::lock_guard lock(state.mutex);
    state.override.clear();
    state.resolved.clear();
    state.source = DataDirectorySource::PlatformDefault;
}

}  // namespace engine
