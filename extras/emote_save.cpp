/*
 * Connects emote saving to disk. FolderEmoteStore reads the file and writes the file and its
 * backup in one folder through WriteFileAtomic. SaveEmotes reads, rewrites, backs up and replaces,
 * in that order, and stops at the first failure with a message box.
 */
#include "extras/emote_save.h"

#include <filesystem>

#include "extras/emote_file.h"
#include "platform/ask.h"
#include "platform/files.h"

namespace {

EmoteSave Tell(EmoteSave result, const char* text, const char* title) {
  platform::Ask(text, title, platform::kAskOk | platform::kAskIconError);
  return result;
}

}  // namespace

std::string EmoteFilePath(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return (std::filesystem::path(folder) / name).string();
}

FolderEmoteStore::FolderEmoteStore(const std::string& folder)
    : path_(EmoteFilePath(folder, kEmoteFileName)), backupPath_(EmoteFilePath(folder, kEmoteBackupName)) {}

std::optional<std::string> FolderEmoteStore::Read() {
  // A missing file reads as empty content. Empty content has no emote section, so saving then ends
  // as Unrecognized.
  if (!platform::FileExists(path_)) return std::string();
  // Reading one byte past the limit tells an oversize file apart without reading all of it.
  auto content = platform::ReadFileHead(path_, kEmoteFileLimit + 1);
  if (!content || content->size() > kEmoteFileLimit) return std::nullopt;
  return content;
}

bool FolderEmoteStore::Backup(std::string_view content) { return platform::WriteFileAtomic(backupPath_, content); }

bool FolderEmoteStore::Replace(std::string_view content) { return platform::WriteFileAtomic(path_, content); }

EmoteSave SaveEmotes(EmoteFileStore& store, const std::vector<std::string>& lines) {
  const std::optional<std::string> content = store.Read();
  if (!content) return Tell(EmoteSave::Failed, kFailedToCreate, kEmoteFileName);
  const std::optional<std::string> saved = ReplaceEmoteSection(*content, lines);
  if (!saved) return Tell(EmoteSave::Unrecognized, kUnrecognizedFormat, kEmoteFileName);
  // The backup is written before the file is replaced. A failed backup returns before the file is
  // touched.
  if (!store.Backup(*content)) return Tell(EmoteSave::Failed, kFailedToCreate, kEmoteBackupName);
  if (!store.Replace(*saved)) return Tell(EmoteSave::Failed, kFailedToCreate, kEmoteFileName);
  return EmoteSave::Saved;
}
