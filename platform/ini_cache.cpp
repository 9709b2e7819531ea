#include "platform/ini_cache.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

// The settings file, its companions and a test's files: a handful of paths.
constexpr size_t kRemembered = 8;

struct Remembered {
  std::string path;
  std::shared_ptr<const IniSnapshot> snapshot;
  // Set when the file's stamp alone tells that it still holds the snapshot.
  std::optional<FileStamp> settledStamp;
};

// Guards only the list; files are read and parsed outside it.
std::mutex g_lock;
std::vector<Remembered> g_files;  // the most recently used last

std::optional<Remembered> Recall(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_lock);
  for (const Remembered& file : g_files)
    if (file.path == path) return file;
  return std::nullopt;
}

void Remember(Remembered file) {
  std::lock_guard<std::mutex> lock(g_lock);
  for (auto it = g_files.begin(); it != g_files.end(); ++it) {
    if (it->path == file.path) {
      g_files.erase(it);
      break;
    }
  }
  if (g_files.size() >= kRemembered) g_files.erase(g_files.begin());
  g_files.push_back(std::move(file));
}

}  // namespace

std::shared_ptr<const IniSnapshot> LoadIniSnapshot(const std::string& path) {
  // The stamp is taken before the bytes are read: a write in between gives
  // the file a later stamp than the one remembered, so it is read again.
  const int64_t now = FileClockNow();
  const std::optional<FileStamp> stamp = FileStampOf(path);
  std::optional<Remembered> known = Recall(path);
  if (known && stamp && known->settledStamp == stamp) return known->snapshot;

  std::optional<std::string> read = ReadFileUpTo(path, kMaxIniBytes);
  if (!read && FileExists(path)) return nullptr;
  std::string text = read ? std::move(*read) : std::string();
  std::shared_ptr<const IniSnapshot> snapshot;
  if (known && known->snapshot->text == text) {
    snapshot = known->snapshot;
  } else {
    IniModel model(text);
    snapshot = std::make_shared<const IniSnapshot>(IniSnapshot{std::move(text), std::move(model)});
  }
  std::optional<FileStamp> settled;
  if (stamp && stamp->written < now - kSettledTicks) settled = stamp;
  Remember(Remembered{path, snapshot, settled});
  return snapshot;
}

void RememberIniSnapshot(const std::string& path, std::shared_ptr<const IniSnapshot> snapshot) {
  Remember(Remembered{path, std::move(snapshot), std::nullopt});
}

}  // namespace platform
