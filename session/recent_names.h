#pragma once
// The names recently seen in room text, private messages and invitations,
// oldest first, for the name picker. A name seen again moves to the end
// instead of standing twice; while more than 99 are held the oldest goes.
// Handlers on the chat session thread add while dialogs read, so it is locked.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "session/string_list.h"

inline constexpr int kMaxRecentNames = 99;

class RecentNames {
 public:
  // Names that are not listable (empty, over 32 characters, control bytes) are ignored.
  void Add(std::string_view name);
  std::vector<std::string> Names() const;
  void Clear();

 private:
  mutable std::mutex lock_;
  StringList names_;
};
