/*
 * A FileReader keeps a Win32 file handle as an integer, with -1 meaning closed. Open closes any
 * earlier file, opens an existing file for reading while others may still read or write it, and
 * records its size once. Read returns what one ReadFile call delivers.
 */
#include <windows.h>

#include "platform/file_reader.h"

namespace platform {

namespace {
HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
  // Afterwards handle_ is -1 and size_ is 0, so a second call, or the destructor after Close, does
  // nothing.
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
  handle_ = -1;
  size_ = 0;
}

bool FileReader::Open(const std::string& path) {
  Close();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    DWORD error = GetLastError();
    CloseHandle(file);
    // Restores the size error, which CloseHandle could overwrite, for the caller to read.
    SetLastError(error);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  size_ = static_cast<uint64_t>(size.QuadPart);
  return true;
}

long FileReader::Read(char* buffer, size_t capacity) {
  if (handle_ == -1) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  // Capped at 1 GiB (0x40000000) so the request fits a DWORD; a larger capacity needs several
  // calls, and 0 is returned at end of file.
  DWORD want = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity), got = 0;
  if (!ReadFile(AsHandle(handle_), buffer, want, &got, nullptr)) return -1;
  return static_cast<long>(got);
}

}  // namespace platform
