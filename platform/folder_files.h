#pragma once
// The files of one folder and reading a file in pieces while others may read
// it too: what the file server and the transcript viewer need of the file
// system. Natively a backslash
// in a path separates folders like a slash, and a name beginning with "."
// counts as hidden.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileFacts {
  std::string name;        // without the folder
  uint64_t size = 0;       // bytes
  bool directory = false;
  bool hidden = false;
  int64_t modified = 0;    // last write, seconds since 1970 UTC
};

// The entries directly in `folder` ("C:\share\" or "C:\share"), "." and ".."
// left out, in the order the system gives them. `keepGoing` is asked before
// each entry; the scan stops when it answers false. False when the folder
// cannot be read.
bool ListFolder(const std::string& folder, std::vector<FileFacts>& entries, const std::function<bool()>& keepGoing);

// What the system knows of one file or folder, or nothing when it is not there.
std::optional<FileFacts> FileFactsOf(const std::string& path);

// Why a file could not be opened.
enum class OpenFailure { None, NotFound, AccessDenied, SharingViolation, Other };

// A file open for reading; others may read, write or delete it meanwhile. A
// save that replaces it (WriteFileAtomic) goes ahead natively, the reader going
// on with the file as it was; Windows cannot replace an open file, so there
// the save waits a while and then fails, leaving the file whole.
class ReadingFile {
 public:
  virtual ~ReadingFile() = default;
  // Up to `length` bytes into `buffer`: the count, 0 at the end, -1 on an error.
  virtual int Read(char* buffer, int length) = 0;
  // The size and last-write time as the file was opened.
  virtual uint64_t Size() const = 0;
  virtual int64_t Modified() const = 0;
};

// Opens `path` for reading, or nothing with `failure` telling why.
std::unique_ptr<ReadingFile> OpenForReading(const std::string& path, OpenFailure& failure);

}  // namespace platform
