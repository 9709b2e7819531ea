#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/files.h"

namespace platform {

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

bool CopyFileOver(const std::string& src, const std::string& dst) {
  auto data = ReadWholeFile(src);
  if (!data) return false;
  std::ofstream out(dst, std::ios::binary | std::ios::trunc);
  out.write(data->data(), static_cast<std::streamsize>(data->size()));
  return static_cast<bool>(out.flush());
}

bool RenameOver(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

std::optional<std::string> ReadWholeFile(const std::string& path) { return ReadFileHead(path, SIZE_MAX); }

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  std::string temp = path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == data.size() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || !RenameOver(temp, path)) {
    int error = errno;
    unlink(temp.c_str());
    errno = error;
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  char chunk[8192];
  while (data.size() < limit && in) {
    size_t want = limit - data.size() < sizeof chunk ? limit - data.size() : sizeof chunk;
    in.read(chunk, static_cast<std::streamsize>(want));
    data.append(chunk, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return data;
}

long LastFileError() { return errno; }

std::string FileErrorText(long code) { return std::strerror(static_cast<int>(code)); }

std::string ProgramFilePath() {
  char name[4096];
  ssize_t n = readlink("/proc/self/exe", name, sizeof name - 1);
  return std::string(name, n > 0 ? static_cast<size_t>(n) : 0);
}

bool SetCurrentDir(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string CurrentDir() {
  char dir[4096];
  return getcwd(dir, sizeof dir) ? std::string(dir) : std::string();
}

std::string WindowsDirectory() {
  const char* dir = std::getenv("CORVELLE_WINDIR");
  return dir && *dir ? dir : "C:\\WINDOWS";
}

}  // namespace platform
