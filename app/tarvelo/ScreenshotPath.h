#pragma once
// Whether a screenshot can be written at a path, asked before the run so that a mistyped path costs no frames
// and a folder is never mistaken for the file: answers what is wrong, or an empty string when it can. Leaves
// the disk as it found it (a file made to prove the folder writable is removed again).
#include <string>

namespace app {

std::string ScreenshotPathProblem(const std::string& path);

}  // namespace app
