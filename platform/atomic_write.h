#pragma once
// What both builds' WriteFileAtomic share: the name of the new file written
// beside the target, and the test seam that fails a write before it replaces
// the target.
#include <string>

namespace platform {

// path + "." + the process id + "-" + a number of this process + ".tmp": a
// name no other writer uses at the same time. The caller creates the file
// only when no file of that name exists and otherwise asks again, at most
// kTemporaryNameTries times.
std::string TemporaryNameBeside(const std::string& path, unsigned long processId);
inline constexpr int kTemporaryNameTries = 100;

// False when the test seam (SetFileReplaceCheck) fails this write.
bool ReplaceAllowed(const std::string& path);

}  // namespace platform
