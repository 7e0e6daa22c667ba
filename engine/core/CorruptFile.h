#pragma once
// Putting a damaged SQLite file out of the way so a fresh one can take its place, while keeping the old one
// for inspection: the preference store and the game's in-process backend both do it.
#include <string>

namespace engine {

// Renames `path` and its -wal/-shm companions to "<path>.corrupt-<UTC stamp>[-wal|-shm]" (a "-N" suffix
// where that name is taken), names SQLite can still open together. Answers the new name, or empty with
// `failure` set when the file itself could not be renamed.
std::string MoveCorruptFileAside(const std::string& path, std::string& failure);

}  // namespace engine
