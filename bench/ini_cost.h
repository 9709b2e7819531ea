#pragma once
// The cost of the INI engine on a settings file of about 120 KB, the size a
// long-used one reaches (options, remembered name spellings, replacements):
// reading the keys of a start-up from a file untouched for a while, reading
// right after a write, writing one key, and saving a 100-entry list section
// key by key and as one section. Shared by the native benchmark program and
// the one run under Wine; prints one line a measurement.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/ini.h"

namespace ini_cost {

inline std::string LargeSettingsText() {
  std::string text = "[Options]\r\n";
  for (int i = 0; i < 200; ++i) text += "Option" + std::to_string(i) + "=0x" + std::to_string(i * 7) + "\r\n";
  text += "[NameCase]\r\n";
  for (int i = 0; i < 3700; ++i) text += "user_name_" + std::to_string(i) + "=User_Name_" + std::to_string(i) + "\r\n";
  text += "[Replacement]\r\nVirgin=0x0\r\n";
  for (int i = 0; i < 300; ++i)
    text += "Nam" + std::to_string(i) + "=<macro" + std::to_string(i) + ">\r\nVal" + std::to_string(i) +
            "=some replacement text " + std::to_string(i) + "\r\n";
  return text;
}

template <typename Work>
void Measure(const char* what, int times, Work work) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) work(i);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-44s %9.1f ms for %4d, %8.3f ms each\n", what, ms, times, ms / times);
}

inline void Run(const std::string& path) {
  const std::string text = LargeSettingsText();
  if (!platform::WriteFileAtomic(path, text)) {
    std::printf("cannot write %s\n", path.c_str());
    return;
  }
  std::printf("settings file of %zu bytes\n", text.size());
  // A file at start-up was written long before.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  char out[600];
  auto read = [&](int i) {
    platform::IniRead("Options", ("Option" + std::to_string(i % 250)).c_str(), "", out, sizeof out, path.c_str());
  };
  Measure("first read (parses the file)", 1, read);
  Measure("start-up reads of a file left alone", 300, read);
  Measure("write one key", 50, [&](int i) {
    platform::IniWrite("Options", "Zoom", std::to_string(i).c_str(), path.c_str());
  });
  Measure("reads just after a write", 300, read);
  Measure("100-entry list, one write a key", 1, [&](int) {
    for (int i = 0; i < 100; ++i)
      platform::IniWrite("Ignore", std::to_string(i).c_str(), ("spammer" + std::to_string(i) + ",0x7fffffff").c_str(),
                         path.c_str());
  });
  std::vector<platform::IniEntry> entries;
  for (int i = 0; i < 100; ++i) entries.push_back({std::to_string(i), "spammer" + std::to_string(i) + ",0x7fffffff"});
  Measure("100-entry list, one section write", 1, [&](int) { platform::IniWriteSection("Ignore", entries, path.c_str()); });
}

}  // namespace ini_cost
