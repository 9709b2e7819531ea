/*
 * Loads the display library that ChooseDisplayLibrary picks from the -r option, and keeps its
 * module handle and the chosen kind in file-level state until UnloadDisplayLibrary frees the
 * handle.
 */
#include "ui/win32/display_library_win32.h"

#include <windows.h>

#include "core/command_line.h"

namespace {
HMODULE g_library = nullptr;
DisplayKind g_kind = DisplayKind::PlainEdit;
}  // namespace

DisplayLibraryChoice LoadDisplayLibrary(std::string_view args) {
  std::optional<std::string> option;
  if (auto r = FindRichEditOption(args)) option = r->value;
  auto choice = ChooseDisplayLibrary(option, [](const std::string& name) {
    LibraryProbe probe;
    HMODULE module = LoadLibraryA(name.c_str());
    if (!module) return probe;
    // Each successful probe frees the module kept from an earlier probe, so g_library holds at
    // most one loaded library.
    if (g_library) FreeLibrary(g_library);
    g_library = module;
    probe.loaded = true;
    probe.exportsRichEditOle = GetProcAddress(module, "IID_IRichEditOle") != nullptr;
    probe.exportsAnsiWndProc = GetProcAddress(module, "RichEditANSIWndProc") != nullptr;
    return probe;
  });
  g_kind = choice.kind;
  return choice;
}

void UnloadDisplayLibrary() {
  if (g_library) FreeLibrary(g_library);
  g_library = nullptr;
}

DisplayKind CurrentDisplayKind() { return g_kind; }
