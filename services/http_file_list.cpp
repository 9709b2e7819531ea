/*
 * Builds and searches the shared file list. Build scans the folder, filters each entry by name and
 * attributes, then adds the webcam picture. Add keeps the rows sorted by LessNoCase and free of
 * duplicate names, so Find can binary-search with the same order.
 */
#include "services/http_file_list.h"

#include <algorithm>

#include "platform/folder_files.h"
#include "services/http_text.h"

namespace http {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return name.back() != '.' && name.back() != ' ';
}

bool IsExcludedName(std::string_view name) {
  // Only the text after the last dot counts: "x.tar.lnk" is excluded, "x.lnk.txt" is not, and a
  // name with no dot never is.
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string_view extension = name.substr(dot + 1);
  for (std::string_view excluded : {"dun", "lnk", "pwl", "url"})
    if (EqualsNoCase(extension, excluded)) return true;
  return false;
}

std::string WebcamName(std::string_view path) {
  std::string name(path);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

SharedFiles SharedFiles::Build(const std::string& folder, const std::string& webcam,
                               const std::function<bool()>& keepGoing) {
  SharedFiles files;
  // An empty or overlong folder name skips the scan, but the webcam picture is still considered.
  if (!folder.empty() && folder.size() < kFolderNameLimit) {
    std::vector<platform::FileFacts> entries;
    platform::ListFolder(folder, entries, keepGoing);
    for (const platform::FileFacts& entry : entries) {
      if (entry.directory || entry.hidden || IsExcludedName(entry.name) || !IsPlainFileName(entry.name)) continue;
      files.Add({entry.name, folder + entry.name, entry.size, false});
    }
  }
  // keepGoing is asked once more before the webcam picture, so a stopped scan leaves the picture
  // out too.
  if (!webcam.empty() && keepGoing()) {
    std::optional<platform::FileFacts> picture = platform::FileFactsOf(webcam);
    if (picture && !picture->directory && !picture->hidden) files.Add({WebcamName(webcam), webcam, picture->size, true});
  }
  return files;
}

void SharedFiles::Add(SharedFile file) {
  // lower_bound in the case-free order finds the insertion point. A duplicate name, if any, sits
  // exactly there.
  auto at = std::lower_bound(rows_.begin(), rows_.end(), file.name,
                             [](const SharedFile& row, const std::string& name) { return LessNoCase(row.name, name); });
  if (at != rows_.end() && EqualsNoCase(at->name, file.name)) return;
  rows_.insert(at, std::move(file));
}

const SharedFile* SharedFiles::Find(std::string_view name) const {
  auto at = std::lower_bound(rows_.begin(), rows_.end(), name,
                             [](const SharedFile& row, std::string_view n) { return LessNoCase(row.name, n); });
  return at != rows_.end() && EqualsNoCase(at->name, name) ? &*at : nullptr;
}

uint64_t SharedFiles::TotalSize() const {
  uint64_t total = 0;
  for (const SharedFile& row : rows_) total += row.size;
  return total;
}

}  // namespace http
