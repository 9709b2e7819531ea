#pragma once
// What ini_save_loop writes, shared with the test that checks its file.
#include <string>

inline constexpr char kListSection[] = "List";
inline constexpr int kListKeys = 3000;
inline constexpr size_t kValueLength = 32;

inline std::string ListValue(unsigned long save, int index) {
  std::string value = std::to_string(save) + "-" + std::to_string(index);
  value.resize(kValueLength, '.');
  return value;
}
