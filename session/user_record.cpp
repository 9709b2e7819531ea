/*
 * Accepts a name only when it is 1 to kMaxUserName bytes long and holds no control byte.
 */
#include "session/user_record.h"

bool IsListableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxUserName) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}
