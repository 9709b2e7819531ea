#pragma once
// The recent-names list: the users whose lines were shown lately, oldest
// first, at most 99 (the oldest goes first). A name already in the list moves
// to its end. Any thread may use it, guarded chat handlers included.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class RecentNames {
 public:
  static constexpr size_t kCapacity = 99;

  void Add(std::string_view name);
  std::vector<std::string> Names() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> names_;
};
