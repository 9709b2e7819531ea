#pragma once
// Shared by the settings store's fuzz targets: a scratch settings file of the
// fuzzing process (made once in a private temporary folder) and the checks of
// a buffer that the INI functions filled.
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// The scratch file's path; its folder is made on first use, in memory when the
// system offers a memory file system (every write of the engine syncs the
// file), and removed when the fuzzing process ends.
inline const std::string& ScratchIniPath() {
  struct Scratch {
    std::string folder, path;
    Scratch() {
      char inMemory[] = "/dev/shm/crv-settings-fuzz-XXXXXX";
      char onDisk[] = "/tmp/crv-settings-fuzz-XXXXXX";
      const char* made = mkdtemp(inMemory);
      if (!made) made = mkdtemp(onDisk);
      if (!made) std::abort();
      folder = made;
      path = folder + "/FUZZ.INI";
    }
    ~Scratch() {
      unlink(path.c_str());
      rmdir(folder.c_str());
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

// A buffer of `capacity` bytes followed by guard bytes that nothing may touch.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t capacity) : capacity_(capacity), bytes_(capacity + kGuardBytes, kGuard) {}
  char* data() { return bytes_.data(); }
  size_t capacity() const { return capacity_; }
  const char& operator[](size_t i) const { return bytes_[i]; }
  // Aborts when a byte past the capacity changed.
  void CheckGuard() const {
    for (size_t i = capacity_; i < bytes_.size(); ++i)
      if (bytes_[i] != kGuard) std::abort();
  }

 private:
  static constexpr size_t kGuardBytes = 16;
  static constexpr char kGuard = '\x5A';
  size_t capacity_;
  std::vector<char> bytes_;
};
