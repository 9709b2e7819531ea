/*
 * The count is clamped at 0, e.g. 1 then Add(-3) gives 0; a caption reads "(2) name".
 */
#include "ui/manager_count.h"

int ManagerCount::Add(int delta) {
  count_ += delta;
  if (count_ < 0) count_ = 0;
  return count_;
}

std::string ManagerCount::Caption(std::string_view chatName) const {
  return "(" + std::to_string(count_) + ") " + std::string(chatName);
}
