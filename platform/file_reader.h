#pragma once
// A file read from its start in pieces, for files too large to hold whole.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Opens `path` for reading (others may go on writing it); false when it
  // cannot be opened, and LastFileError() tells why.
  bool Open(const std::string& path);
  // The size of the file when it was opened.
  uint64_t Size() const { return size_; }
  // Reads up to `capacity` bytes into `buffer`: the count read, 0 at the end of
  // the file, -1 on a read error (LastFileError() tells why).
  long Read(char* buffer, size_t capacity);

 private:
  void Close();

  intptr_t handle_ = -1;
  uint64_t size_ = 0;
};

}  // namespace platform
