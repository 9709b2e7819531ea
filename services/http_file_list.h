#pragma once
// The shared file list: the only names the server serves. A request's name,
// decoded, must equal a row's name (ASCII letters without regard to case);
// the server then opens the row's own path, never one made from the request.
// Rows are the top-level files of the shared folder (no folders, hidden files
// or the extensions "dun", "lnk", "pwl" and "url") and the webcam picture,
// whose name is its full path with backslashes turned into slashes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace http {

struct SharedFile {
  std::string name;  // what a request names
  std::string path;  // what is opened
  uint64_t size = 0;
  bool webcamPicture = false;
};

// A folder name this long or longer is not scanned.
inline constexpr size_t kFolderNameLimit = 255;

// True for a name that can only mean a file directly in the shared folder:
// not empty, at most 255 bytes, no control byte, none of \ / : * ? " < > |,
// not "." or "..", not ending in a dot or a blank (spellings the file system
// would take for another name).
bool IsPlainFileName(std::string_view name);
// The extensions never shared ("dun", "lnk", "pwl", "url", any case).
bool IsExcludedName(std::string_view name);
// The name under which the webcam picture `path` is requested.
std::string WebcamName(std::string_view path);

class SharedFiles {
 public:
  SharedFiles() = default;
  // Scans `folder` (ending in a separator; "" shares no folder) and adds the
  // webcam picture at `webcam` when it exists and is neither hidden nor a
  // folder. `keepGoing` is asked before each entry; false stops the scan.
  static SharedFiles Build(const std::string& folder, const std::string& webcam,
                           const std::function<bool()>& keepGoing);

  // Adds a row unless one of the same name (without regard to case) is there.
  void Add(SharedFile file);
  // The row named `name`, or nullptr.
  const SharedFile* Find(std::string_view name) const;
  // The rows sorted by name (without regard to case).
  const std::vector<SharedFile>& Rows() const { return rows_; }
  uint64_t TotalSize() const;

 private:
  std::vector<SharedFile> rows_;
};

}  // namespace http
