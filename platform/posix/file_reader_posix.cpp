/*
 * Wraps a read-only POSIX descriptor; a handle_ of -1 marks the closed state, and Open closes any
 * earlier file first.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_reader.h"

namespace platform {

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  handle_ = -1;
  size_ = 0;
}

bool FileReader::Open(const std::string& path) {
  Close();
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // When fstat fails, the zeroed `info` makes S_ISDIR false, so fstat's errno is kept; errno is
    // restored after close so close cannot overwrite it.
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    errno = error;
    return false;
  }
  handle_ = fd;
  size_ = static_cast<uint64_t>(info.st_size);
  return true;
}

long FileReader::Read(char* buffer, size_t capacity) {
  if (handle_ < 0) {
    errno = EBADF;
    return -1;
  }
  for (;;) {
    ssize_t n = read(static_cast<int>(handle_), buffer, capacity);
    // Interrupted reads are retried; 0 means end of file, and -1 means an error, left in errno.
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

}  // namespace platform
