#include <windows.h>

#include <cstdint>

#include "platform/files.h"

namespace platform {

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) || !FileExists(path); }

bool CopyFileOver(const std::string& src, const std::string& dst) {
  return CopyFileA(src.c_str(), dst.c_str(), FALSE) != 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) { return ReadFileHead(path, SIZE_MAX); }

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  std::string temp = path + ".tmp";
  HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
            written == data.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (!ok || !RenameOver(temp, path)) {
    DWORD error = GetLastError();
    DeleteFileA(temp.c_str());
    SetLastError(error);
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t limit) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string data;
  char chunk[8192];
  DWORD got = 0;
  bool ok = true;
  while (data.size() < limit) {
    DWORD want = static_cast<DWORD>(limit - data.size() < sizeof chunk ? limit - data.size() : sizeof chunk);
    if (!(ok = ReadFile(file, chunk, want, &got, nullptr)) || got == 0) break;
    data.append(chunk, got);
  }
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return data;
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
