/*
 * Runs the common open or save dialog around a MAX_PATH buffer seeded with `initial`, and returns
 * the chosen path and filter.
 */
#include "session/win32/file_picker.h"

#include <commdlg.h>

std::optional<FileChoice> ChooseFile(HWND owner, bool save, const char* filter, const std::string& initial) {
  char name[MAX_PATH] = {};
  lstrcpynA(name, initial.c_str(), MAX_PATH);
  OPENFILENAMEA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = owner;
  choice.lpstrFilter = filter;
  choice.nFilterIndex = 1;
  choice.lpstrFile = name;
  choice.nMaxFile = MAX_PATH;
  choice.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  BOOL chosen = save ? GetSaveFileNameA(&choice) : GetOpenFileNameA(&choice);
  if (!chosen) return std::nullopt;
  // The dialog writes back the filter the user left selected, counting from 1.
  return FileChoice{name, static_cast<int>(choice.nFilterIndex)};
}
