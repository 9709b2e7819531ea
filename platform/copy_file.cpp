/*
 * Copies a file by reading it whole, up to kMaxCopyBytes, and writing it atomically over the
 * destination.
 */
#include <optional>
#include <string>

#include "platform/files.h"

namespace platform {

bool CopyFileOver(const std::string& src, const std::string& dst) {
  std::optional<std::string> data = ReadFileUpTo(src, kMaxCopyBytes);
  return data && WriteFileAtomic(dst, *data);
}

}  // namespace platform
