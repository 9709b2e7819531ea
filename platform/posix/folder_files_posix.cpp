/*
 * Lists folders, reads file facts and opens files for reading on POSIX, taking Windows-style paths
 * whose backslashes Native turns into slashes. Only regular files and folders are reported, and
 * only regular files are opened; other kinds of entries are skipped or refused. PosixReadingFile
 * owns the descriptor it is given and closes it when destroyed, and it reports the size and time
 * seen at open.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/folder_files.h"

namespace platform {
namespace {

std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Files and folders only: a pipe, a socket or a device is no file to serve,
// and opening a pipe could wait for a writer forever.
bool IsFileOrFolder(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode); }

FileFacts FactsFrom(const std::string& name, const struct stat& st) {
  FileFacts facts;
  facts.name = name;
  facts.size = static_cast<uint64_t>(st.st_size);
  facts.directory = S_ISDIR(st.st_mode);
  // Names starting with a dot count as hidden, and the modification time is in whole seconds.
  facts.hidden = !name.empty() && name[0] == '.';
  facts.modified = static_cast<int64_t>(st.st_mtime);
  return facts;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // A path with no slash is already a bare name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class PosixReadingFile final : public ReadingFile {
 public:
  // Size and time are captured at open and not refreshed while reading.
  PosixReadingFile(int fd, const struct stat& st) : fd_(fd), size_(static_cast<uint64_t>(st.st_size)), modified_(st.st_mtime) {}
  ~PosixReadingFile() override { close(fd_); }
  int Read(char* buffer, int length) override {
    for (;;) {
      ssize_t n = read(fd_, buffer, static_cast<size_t>(length));
      if (n < 0 && errno == EINTR) continue;
      return static_cast<int>(n);
    }
  }
  uint64_t Size() const override { return size_; }
  int64_t Modified() const override { return modified_; }

 private:
  int fd_;
  uint64_t size_;
  int64_t modified_;
};

}  // namespace

bool ListFolder(const std::string& folder, std::vector<FileFacts>& entries, const std::function<bool()>& keepGoing) {
  std::string path = Native(folder);
  if (path.empty()) return false;
  // The trailing slash lets each entry name be appended directly for stat.
  if (path.back() != '/') path += '/';
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  // keepGoing is asked before each entry, and stopping early still returns true with the entries
  // found so far. Entries are appended to whatever the caller passed in.
  while (keepGoing()) {
    struct dirent* entry = readdir(dir);
    if (!entry) break;
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st{};
    // stat follows symbolic links, so a link is reported as what it points to; an entry that
    // vanished or is of another kind is skipped.
    if (stat((path + name).c_str(), &st) != 0 || !IsFileOrFolder(st)) continue;
    entries.push_back(FactsFrom(name, st));
  }
  closedir(dir);
  return true;
}

std::optional<FileFacts> FileFactsOf(const std::string& path) {
  std::string native = Native(path);
  struct stat st{};
  if (stat(native.c_str(), &st) != 0 || !IsFileOrFolder(st)) return std::nullopt;
  return FactsFrom(BaseName(native), st);
}

std::unique_ptr<ReadingFile> OpenForReading(const std::string& path, OpenFailure& failure) {
  // Opened without waiting (a pipe would wait for a writer), and read with
  // waiting once it is known to be a plain file.
  int fd = open(Native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st{};
  // A directory or other non-regular file is closed and reported as AccessDenied through EACCES.
  // Clearing O_NONBLOCK makes later reads wait for data.
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
    close(fd);
    fd = -1;
    errno = EACCES;
  }
  if (fd < 0) {
    // ENOTDIR, a path component that is a file, also counts as not found.
    failure = errno == ENOENT || errno == ENOTDIR ? OpenFailure::NotFound
              : errno == EACCES || errno == EPERM ? OpenFailure::AccessDenied
                                                  : OpenFailure::Other;
    return nullptr;
  }
  failure = OpenFailure::None;
  return std::make_unique<PosixReadingFile>(fd, st);
}

}  // namespace platform
