#pragma once
// The common file dialog, one place for every window that asks for a file.
#include <windows.h>

#include <optional>
#include <string>

struct FileChoice {
  std::string name;
  int filterIndex = 1;  // 1 for the first pair of `filter`
};

// Asks for a file to open (it must exist) or, with `save`, to save (an
// existing one asks before it is replaced). `filter` is the dialog's list of
// pairs, each text and pattern ending in a zero, the list in a second zero;
// `initial` fills the name box. Nothing when the user cancels.
std::optional<FileChoice> ChooseFile(HWND owner, bool save, const char* filter, const std::string& initial = {});
