#pragma once
// The persistent data directory: where the preference store, the device id and the save files live.
//
// Chosen in this order, first match wins:
//   1. an override: the value of the --data-dir command-line flag, which the app hands to SetOverride;
//   2. the TARVELO_DATA_DIR environment variable, when set and not empty;
//   3. the platform's per-user application directory (see PlatformDefault).
// Tests and several players on one machine use 1 or 2 to keep separate data. Relative paths are made
// absolute against the working directory at the moment of resolving.
#include <string>
#include <string_view>

namespace engine {

enum class DataDirectorySource { Override, Environment, PlatformDefault };

class DataDirectory {
public:
    static constexpr const char* kEnvironmentVariable = "TARVELO_DATA_DIR";
    static constexpr const char* kAppFolderName = "tarvelo";

    // Sets the directory given on the command line; an empty value removes the override. Takes effect at
    // the next Path(), which resolves again.
    static void SetOverride(std::string_view directory);

    // The directory in use, created (owner-only permissions) on the first call. Resolved once and kept
    // until SetOverride or Reset. If it cannot be created the failure is logged and the path is still
    // returned: the files written there will then fail and log on their own.
    static std::string Path();

    // Where the directory of Path() came from; resolves (and creates) it like Path().
    static DataDirectorySource Source();

    // The per-user application directory, ignoring any override; not created.
    //   Linux and other Unix: $XDG_DATA_HOME/tarvelo when XDG_DATA_HOME is an absolute path, else
    //                         ~/.local/share/tarvelo (home from $HOME, else the password database).
    //   macOS and iOS:        ~/Library/Application Support/tarvelo (inside the app sandbox on iOS).
    //   Windows:              %LOCALAPPDATA%\tarvelo, else %APPDATA%\tarvelo.
    //   Web:                  ~/.local/share/tarvelo of the emscripten file system (HOME=/home/web_user);
    //                         it persists only if the app mounts IDBFS there.
    //   Android:              no usable home; the platform layer passes the app's internal storage path
    //                         to SetOverride.
    // When no home can be found at all, "tarvelo-data" in the working directory, with a warning.
    static std::string PlatformDefault();

    // Forgets the override and the resolved directory; for tests.
    static void Reset();
};

}  // namespace engine
