#pragma once
// Files and folders of the program.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

bool FileExists(const std::string& path);
// Deletes a file; true when it is gone afterwards.
bool RemoveFile(const std::string& path);
// Copies src, of at most kMaxCopyBytes, over dst as WriteFileAtomic writes:
// dst is replaced whole or, on failure (false), left as it was. The limit
// holds a program file with its debugging symbols (the updates copy one).
bool CopyFileOver(const std::string& src, const std::string& dst);
inline constexpr size_t kMaxCopyBytes = 256u << 20;
// Renames `from` to `to`, replacing `to` if it exists.
bool RenameOver(const std::string& from, const std::string& to);
// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// A file's size and last-write time (100-nanosecond units of the system's
// file clock), to tell cheaply whether it may have changed.
struct FileStamp {
  uint64_t size = 0;
  int64_t written = 0;
  bool operator==(const FileStamp&) const = default;
};
// Nothing when the file is missing or cannot be examined.
std::optional<FileStamp> FileStampOf(const std::string& path);
// The time now in the units of FileStamp::written.
int64_t FileClockNow();
// At most the first `limit` bytes of a file (all of it when shorter), or
// nothing when it cannot be read.
std::optional<std::string> ReadFileHead(const std::string& path, size_t limit);
// The whole content of a file of at most `limit` bytes, or nothing when it
// cannot be read or is larger (LastFileError() tells why).
std::optional<std::string> ReadFileUpTo(const std::string& path, size_t limit);
// Writes `data` to a new file beside `path` (a name of its own, never a file
// that is already there) and renames it over `path`, so that a failure or a
// killed process at any moment leaves either the old file or the new one. On
// failure the new file is removed and LastFileError() tells why.
bool WriteFileAtomic(const std::string& path, std::string_view data);
// Test seam: asked by WriteFileAtomic with the target's path once the new
// file is written and before it replaces the target; false fails the write
// there, as a full disk or a crash would. An empty function removes the check.
void SetFileReplaceCheck(std::function<bool(const std::string& path)> check);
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
