#pragma once
// Files and folders of the program.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

bool FileExists(const std::string& path);
// Deletes a file; true when it is gone afterwards.
bool RemoveFile(const std::string& path);
// Copies src over dst (overwriting); false on failure.
bool CopyFileOver(const std::string& src, const std::string& dst);
// Renames `from` to `to`, replacing `to` if it exists.
bool RenameOver(const std::string& from, const std::string& to);
// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// At most the first `limit` bytes of a file (all of it when shorter), or
// nothing when it cannot be read.
std::optional<std::string> ReadFileHead(const std::string& path, size_t limit);
// Writes `data` to a temporary file beside `path` and renames it over `path`,
// so that a failure part-way never leaves a damaged file behind. On failure
// LastFileError() tells why.
bool WriteFileAtomic(const std::string& path, std::string_view data);
// The system's error code of this thread's last failed file operation
// (GetLastError, errno), and the system's text for a code.
long LastFileError();
std::string FileErrorText(long code);

// The full file name of the running program.
std::string ProgramFilePath();
bool SetCurrentDir(const std::string& path);
std::string CurrentDir();
// The Windows directory (native build: $CORVELLE_WINDIR, else "C:\WINDOWS").
std::string WindowsDirectory();

}  // namespace platform
