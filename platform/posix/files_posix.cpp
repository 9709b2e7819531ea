/*
 * Provides file helpers over POSIX calls: existence, removal, rename, whole and partial reads,
 * replacing a file through a temporary copy, timestamps, error text and process paths. Failures
 * are reported by return value with the cause left in errno, which LastFileError returns and
 * FileErrorText turns into text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/atomic_write.h"
#include "platform/files.h"

namespace platform {

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A file that is already missing counts as removed.
bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

bool RenameOver(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

std::optional<std::string> ReadWholeFile(const std::string& path) { return ReadFileHead(path, SIZE_MAX); }

namespace {

// Creates a new file of its own beside `path`; -1 when none could be made.
int CreateTemporaryBeside(const std::string& path, std::string& temp) {
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    temp = TemporaryNameBeside(path, static_cast<unsigned long>(getpid()));
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // O_EXCL makes open fail when the name exists, so only EEXIST leads to another try; any other
    // error returns -1 at once with errno set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

// The data goes to a newly created temporary file, which is synced, closed and then renamed over
// `path`. On any failure the temporary file is unlinked and errno is preserved.
bool WriteFileAtomic(const std::string& path, std::string_view data) {
  std::string temp;
  int fd = CreateTemporaryBeside(path, temp);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 ends the loop with `done` short, so the call fails.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == data.size() && fsync(fd) == 0;
  // close runs even after a failed write, so the descriptor is always released.
  ok = close(fd) == 0 && ok;
  if (ok && !ReplaceAllowed(path)) {
    ok = false;
    errno = EIO;
  }
  if (!ok || !RenameOver(temp, path)) {
    int error = errno;
    unlink(temp.c_str());
    errno = error;
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t limit) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  // Sized once from the file's length; a file that grows meanwhile is read on.
  struct stat info;
  size_t expected = fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  // One byte more than the length, to see the end without growing the buffer.
  std::string data(expected < limit ? expected + 1 : limit, '\0');
  size_t done = 0;
  bool ok = true;
  while (done < limit) {
    if (done == data.size()) data.resize(data.size() + std::min<size_t>(limit - data.size(), 8192));
    ssize_t n = read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file ends the loop normally, while a read error discards everything read so far.
      ok = n == 0;
      break;
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (!ok) return std::nullopt;
  data.resize(done);
  return data;
}

std::optional<std::string> ReadFileUpTo(const std::string& path, size_t limit) {
  // A file known to be too large is not read at all.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) > limit) {
    errno = EFBIG;
    return std::nullopt;
  }
  // Reading one byte past the limit catches a file that grew after the stat.
  std::optional<std::string> data = ReadFileHead(path, limit + 1);
  if (data && data->size() > limit) {
    errno = EFBIG;
    return std::nullopt;
  }
  return data;
}

std::optional<FileStamp> FileStampOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  // The time is in 100-nanosecond units from the Unix epoch, so 1 s and 500 ns give 10000005.
  return FileStamp{static_cast<uint64_t>(info.st_size),
                   static_cast<int64_t>(info.st_mtim.tv_sec) * 10000000 + info.st_mtim.tv_nsec / 100};
}

int64_t FileClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Uses the same units as FileStampOf, so the two can be compared.
  return static_cast<int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

long LastFileError() { return errno; }

std::string FileErrorText(long code) { return std::strerror(static_cast<int>(code)); }

std::string ProgramFilePath() {
  char name[4096];
  // readlink adds no terminating zero, so the returned length marks the end of the name; on
  // failure the path is empty.
  ssize_t n = readlink("/proc/self/exe", name, sizeof name - 1);
  return std::string(name, n > 0 ? static_cast<size_t>(n) : 0);
}

bool SetCurrentDir(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string CurrentDir() {
  char dir[4096];
  // An empty string means getcwd failed, for instance on a path longer than the buffer.
  return getcwd(dir, sizeof dir) ? std::string(dir) : std::string();
}

std::string WindowsDirectory() {
  const char* dir = std::getenv("CORVELLE_WINDIR");
  // An environment variable that is set but empty counts as unset, leaving the default.
  return dir && *dir ? dir : "C:\\WINDOWS";
}

}  // namespace platform
