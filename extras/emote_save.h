#pragma once
// Saving the emotes: the file's emote section is replaced by the emotes of
// the list, everything else in it stays. The content read is first written
// to "emotions.bak", then the new content is written whole to a new file that
// replaces the file, so a failure at any step leaves the previous emotes
// readable.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the emotes file is kept. Tests replace it to fail part-way.
class EmoteFileStore {
 public:
  virtual ~EmoteFileStore() = default;
  // The file's content ("" when there is no file), or nothing when it
  // cannot be read or is larger than kEmoteFileLimit.
  virtual std::optional<std::string> Read() = 0;
  // Replaces the backup "emotions.bak" by `content` (the file as it was read).
  virtual bool Backup(std::string_view content) = 0;
  // Replaces the file by `content` (a new file renamed over it).
  virtual bool Replace(std::string_view content) = 0;
};

// "emotions.dat" and "emotions.bak" in `folder` ("" for the current folder).
class FolderEmoteStore : public EmoteFileStore {
 public:
  explicit FolderEmoteStore(const std::string& folder);
  std::optional<std::string> Read() override;
  bool Backup(std::string_view content) override;
  bool Replace(std::string_view content) override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string backupPath_;
};

// The path of `name` in `folder` ("" for the current folder).
std::string EmoteFilePath(const std::string& folder, const char* name);

inline constexpr char kUnrecognizedFormat[] = "Unrecognized file format.";
inline constexpr char kFailedToCreate[] = "Failed to create file.";

enum class EmoteSave {
  Saved,
  Unrecognized,  // the file has no emote section (or is no emotes file): left as it was
  Failed,        // the file could not be read, backed up or written: left as it was
};
// Saves `lines` (each "NAME]SELF|PERSON") as the file's emotes. The user is
// told of a failure in a box titled with the file's name: "Unrecognized file
// format." or "Failed to create file." ("emotions.bak" when the backup
// failed).
EmoteSave SaveEmotes(EmoteFileStore& store, const std::vector<std::string>& lines);
