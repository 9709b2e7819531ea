/*
 * Folder listing, file facts and file reading through the Win32 find and file calls. FactsFrom
 * turns one find record into FileFacts, with times made Unix seconds by UnixSeconds, and both
 * ListFolder and FileFactsOf use it. OpenForReading opens a file and wraps its handle, size and
 * write time in a Win32ReadingFile, which owns the handle and closes it when destroyed.
 */
#include <windows.h>

#include "platform/folder_files.h"

namespace platform {
namespace {

int64_t UnixSeconds(const FILETIME& time) {
  ULARGE_INTEGER t;
  t.LowPart = time.dwLowDateTime;
  t.HighPart = time.dwHighDateTime;
  constexpr uint64_t kEpochDifference = 116444736000000000ULL;  // 1601 to 1970 in 100 ns
  // Times before 1970 become 0; for example, a FILETIME of 116444736000000000 plus 10000000 gives
  // 1 second.
  return t.QuadPart < kEpochDifference ? 0 : static_cast<int64_t>((t.QuadPart - kEpochDifference) / 10000000ULL);
}

FileFacts FactsFrom(const WIN32_FIND_DATAA& data) {
  FileFacts facts;
  facts.name = data.cFileName;
  facts.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  facts.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  facts.modified = UnixSeconds(data.ftLastWriteTime);
  return facts;
}

// Size and modified time are taken at open and never re-read, so they describe the file as it was
// then.
class Win32ReadingFile final : public ReadingFile {
 public:
  Win32ReadingFile(HANDLE file, uint64_t size, int64_t modified) : file_(file), size_(size), modified_(modified) {}
  ~Win32ReadingFile() override { CloseHandle(file_); }
  // Returns the bytes read, 0 at end of file, or -1 when ReadFile fails.
  int Read(char* buffer, int length) override {
    DWORD got = 0;
    if (!ReadFile(file_, buffer, static_cast<DWORD>(length), &got, nullptr)) return -1;
    return static_cast<int>(got);
  }
  uint64_t Size() const override { return size_; }
  int64_t Modified() const override { return modified_; }

 private:
  HANDLE file_;
  uint64_t size_;
  int64_t modified_;
};

}  // namespace

bool ListFolder(const std::string& folder, std::vector<FileFacts>& entries, const std::function<bool()>& keepGoing) {
  // An empty name fails instead of becoming the pattern \*.*, the root of the current drive.
  if (folder.empty()) return false;
  std::string pattern = folder;
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  // For example, C:\data becomes C:\data\*.* once the separator is added.
  pattern += "*.*";
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  // A folder with no matching entries succeeds with nothing added; any other error, such as a
  // missing folder, fails.
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    // keepGoing is asked before each entry; stopping early still returns true with the entries
    // gathered so far.
    if (!keepGoing()) break;
    std::string name = data.cFileName;
    // A continue in a do-while still evaluates the FindNextFileA condition, so skipping . and ..
    // moves on to the next entry.
    if (name == "." || name == "..") continue;
    // entries is appended to and never cleared here.
    entries.push_back(FactsFrom(data));
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return true;
}

std::optional<FileFacts> FileFactsOf(const std::string& path) {
  WIN32_FIND_DATAA data;
  // Wildcards are refused so the lookup names exactly one file instead of the first match of a
  // pattern.
  if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
  HANDLE find = FindFirstFileA(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(find);
  return FactsFrom(data);
}

std::unique_ptr<ReadingFile> OpenForReading(const std::string& path, OpenFailure& failure) {
  // Shared for writing and deleting too, so that a save, which replaces the
  // file by another, goes ahead while it is read (the reader keeps the old one).
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    failure = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? OpenFailure::NotFound
              : error == ERROR_ACCESS_DENIED                                  ? OpenFailure::AccessDenied
              : error == ERROR_SHARING_VIOLATION                              ? OpenFailure::SharingViolation
                                                                              : OpenFailure::Other;
    return nullptr;
  }
  LARGE_INTEGER size;
  FILETIME written;
  // Both facts must be read; on failure the handle is closed here because no wrapper owns it yet.
  if (!GetFileSizeEx(file, &size) || !GetFileTime(file, nullptr, nullptr, &written)) {
    CloseHandle(file);
    failure = OpenFailure::Other;
    return nullptr;
  }
  failure = OpenFailure::None;
  return std::make_unique<Win32ReadingFile>(file, static_cast<uint64_t>(size.QuadPart), UnixSeconds(written));
}

}  // namespace platform
