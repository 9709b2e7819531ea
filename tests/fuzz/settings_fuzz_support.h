#pragma once
// Shared by the settings store's fuzz targets: a scratch settings file of the
// fuzzing process (made once in a private temporary folder) and the checks of
// a buffer that the INI functions filled.
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/app_record.h"
#include "core/heap.h"
#include "core/settings.h"

// The scratch files of the process; their folder is made on first use, in
// memory when the system offers a memory file system (every write of the
// engine syncs the file), and removed when the fuzzing process ends.
struct ScratchSettings {
  std::string folder, path, mainPath, companionPath;
  ScratchSettings() {
    char inMemory[] = "/dev/shm/crv-settings-fuzz-XXXXXX";
    char onDisk[] = "/tmp/crv-settings-fuzz-XXXXXX";
    const char* made = mkdtemp(inMemory);
    if (!made) made = mkdtemp(onDisk);
    if (!made) std::abort();
    folder = made;
    path = folder + "/FUZZ.INI";
    // A settings path names a folder with a backslash; natively it is part
    // of the file's name.
    mainPath = folder + "/main\\FUZZ.INI";
    companionPath = folder + "/main\\FUZZ_Ignore.INI";
  }
  ~ScratchSettings() {
    for (const std::string* file : {&path, &mainPath, &companionPath}) unlink(file->c_str());
    rmdir(folder.c_str());
  }
  static const ScratchSettings& Get() {
    static const ScratchSettings scratch;
    return scratch;
  }
};

// A scratch settings file for IniFile.
inline const std::string& ScratchIniPath() { return ScratchSettings::Get().path; }
// A scratch path that the program takes as its settings file (SetIniPath);
// its companion files are removed at the end as well.
inline const std::string& ScratchMainIniPath() { return ScratchSettings::Get().mainPath; }

// Once per process: the private heap, the application record, and
// ScratchMainIniPath() as the program's settings file.
inline void StartWithScratchSettingsOnce() {
  static bool started = [] {
    if (!HeapStartup() || !CreateAppRecord()) std::abort();
    if (SetIniPath(true, ScratchMainIniPath().c_str()) != 1) std::abort();
    return true;
  }();
  (void)started;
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
