// Saves a large section of an INI file again and again until it is killed,
// for the test that kills it in the middle of a save:
//   ini_save_loop FILE
// Save n writes [List] with the keys k0 ... k(kListKeys - 1), each the value
// "<n>-<index>" padded to kValueLength bytes, so that a file holding anything
// but one whole save shows. The numbers go on from the one the file holds.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "tests/unit/platform/programs/ini_save_loop.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  char first[64];
  platform::IniRead(kListSection, "k0", "0", first, sizeof first, argv[1]);
  for (unsigned long save = std::strtoul(first, nullptr, 10) + 1;; ++save) {
    std::vector<platform::IniEntry> entries;
    for (int i = 0; i < kListKeys; ++i) entries.push_back({"k" + std::to_string(i), ListValue(save, i)});
    if (!platform::IniWriteSection(kListSection, entries, argv[1])) return 1;
  }
}
