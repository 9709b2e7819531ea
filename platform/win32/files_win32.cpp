#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

#include "platform/atomic_write.h"
#include "platform/files.h"

namespace platform {

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) || !FileExists(path); }

namespace {

// Windows cannot replace a file while it is open. Readers of this process hold
// this lock shared while their file is open, a replacement holds it alone, so
// they never meet; a file held open by another program is waited for a while.
std::shared_mutex g_openFiles;
constexpr int kReplaceTries = 40;
constexpr DWORD kReplaceWaitMs = 25;

}  // namespace

bool RenameOver(const std::string& from, const std::string& to) {
  for (int tries = 1;; ++tries) {
    {
      std::unique_lock<std::shared_mutex> alone(g_openFiles);
      if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    }
    DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || tries == kReplaceTries) return false;
    Sleep(kReplaceWaitMs);
  }
}

std::optional<std::string> ReadWholeFile(const std::string& path) { return ReadFileHead(path, SIZE_MAX); }

namespace {

// Creates a new file of its own beside `path`; INVALID_HANDLE_VALUE when none could be made.
HANDLE CreateTemporaryBeside(const std::string& path, std::string& temp) {
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    temp = TemporaryNameBeside(path, GetCurrentProcessId());
    HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  std::string temp;
  HANDLE file = CreateTemporaryBeside(path, temp);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
            written == data.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (ok && !ReplaceAllowed(path)) {
    ok = false;
    SetLastError(ERROR_WRITE_FAULT);
  }
  if (!ok || !RenameOver(temp, path)) {
    DWORD error = GetLastError();
    DeleteFileA(temp.c_str());
    SetLastError(error);
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t limit) {
  std::shared_lock<std::shared_mutex> open(g_openFiles);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // Sized once from the file's length; a file that grows meanwhile is read on.
  LARGE_INTEGER length{};
  // Taken at most to the limit before it is made a size_t, which holds only 4 GB.
  size_t expected = GetFileSizeEx(file, &length) && length.QuadPart > 0
                        ? static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(length.QuadPart), limit))
                        : 0;
  // One byte more than the length, to see the end without growing the buffer.
  std::string data(expected < limit ? expected + 1 : limit, '\0');
  size_t done = 0;
  bool ok = true;
  while (done < limit) {
    if (done == data.size()) data.resize(data.size() + std::min<size_t>(limit - data.size(), 8192));
    DWORD got = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
    if (!(ok = ReadFile(file, data.data() + done, want, &got, nullptr)) || got == 0) break;
    done += got;
  }
  CloseHandle(file);
  if (!ok) return std::nullopt;
  data.resize(done);
  return data;
}

std::optional<std::string> ReadFileUpTo(const std::string& path, size_t limit) {
  // A file known to be too large is not read at all.
  WIN32_FILE_ATTRIBUTE_DATA facts{};
  if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &facts) &&
      ((static_cast<uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow) > limit) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return std::nullopt;
  }
  std::optional<std::string> data = ReadFileHead(path, limit + 1);
  if (data && data->size() > limit) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return std::nullopt;
  }
  return data;
}

namespace {
int64_t Ticks(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}
}  // namespace

std::optional<FileStamp> FileStampOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) return std::nullopt;
  return FileStamp{(static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow, Ticks(info.ftLastWriteTime)};
}

int64_t FileClockNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return Ticks(now);
}

long LastFileError() { return static_cast<long>(GetLastError()); }

std::string FileErrorText(long code) {
  char text[512] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) text[--n] = 0;
  return text;
}

std::string ProgramFilePath() {
  char name[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
  return std::string(name, n < sizeof name ? n : 0);
}

bool SetCurrentDir(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

std::string CurrentDir() {
  char dir[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
  return std::string(dir, n < sizeof dir ? n : 0);
}

std::string WindowsDirectory() {
  char dir[MAX_PATH + 1];
  UINT n = GetWindowsDirectoryA(dir, sizeof dir);
  return std::string(dir, n < sizeof dir ? n : 0);
}

}  // namespace platform
