#pragma once
// Internal to services/cloud: the SDK's small files in the data directory, readable by the owner only
// (they hold refresh tokens and the device secret). Writes go to a temporary file that is renamed
// over the old one, so a crash mid-write leaves the previous content, never half a file.
#include <optional>
#include <string>

namespace services::cloud {

class PrivateFile {
public:
    // `directory` empty: a file that is never stored (reads find nothing, writes succeed and keep nothing).
    PrivateFile(const std::string& directory, const std::string& name);

    // Nothing when the file is missing or unreadable.
    std::optional<std::string> Read() const;
    // Mode 0600. Logs and answers false on failure.
    bool Write(const std::string& text) const;
    void Remove() const;

private:
    std::string mPath;
};

}  // namespace services::cloud
