#pragma once
// The INI engine's memory of the files it read or wrote: for each of a few
// paths the bytes last seen and their parsed model, so that reading hundreds
// of keys parses a file once.
//
// A remembered file is used again without reading it when its size and
// last-write time are the ones seen when it was read, and that time already
// lay well in the past then (kSettledTicks), so any later write has a later
// time, however coarse the file system's clock. Otherwise the file is read
// whole and parsed only when its bytes differ from the remembered ones. Either
// way a change is seen, whoever made it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ini_model.h"

namespace platform {

struct IniSnapshot {
  std::string text;
  IniModel model;
};

// The largest settings file read: a larger one counts as unreadable, so reads
// give their defaults and no write replaces it.
inline constexpr size_t kMaxIniBytes = 16u << 20;

// Three seconds: more than the two-second file times of FAT disks.
inline constexpr int64_t kSettledTicks = 30000000;

// The current content of `path`, parsed (empty when there is no such file);
// nothing when the file is there but cannot be read.
std::shared_ptr<const IniSnapshot> LoadIniSnapshot(const std::string& path);
// Remembers what was just written to `path`.
void RememberIniSnapshot(const std::string& path, std::shared_ptr<const IniSnapshot> snapshot);

}  // namespace platform
