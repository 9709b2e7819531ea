#pragma once
// Which control shows the chat: chosen once at start-up from the rich-edit
// library that could be loaded (the -r option names another library; an empty
// -r value asks for the plain edit control).
#include <functional>
#include <optional>
#include <string>

enum class DisplayKind : int {
  PlainEdit = 0,  // "Edit": text without styles
  RichEdit1 = 1,  // "RICHEDIT": a library without the OLE interface
  RichEdit2 = 2,  // "RichEdit20A" with IID_IRichEditOle
  RichEdit3 = 3,  // "RichEdit20A" with IID_IRichEditOle and RichEditANSIWndProc
};

// What loading a library found.
struct LibraryProbe {
  bool loaded = false;
  bool exportsRichEditOle = false;       // "IID_IRichEditOle"
  bool exportsAnsiWndProc = false;       // "RichEditANSIWndProc"
};
using LibraryLoader = std::function<LibraryProbe(const std::string& name)>;

struct DisplayLibraryChoice {
  DisplayKind kind = DisplayKind::PlainEdit;
  std::string library;  // the library that was loaded, empty for the plain edit
};

// Tries the -r library (when given), then "RICHED20.DLL", then "RICHED32.DLL".
// A library that fails shows its name titled "not found"; when none loads, the
// plain edit control is used and the user is told.
DisplayLibraryChoice ChooseDisplayLibrary(const std::optional<std::string>& option, const LibraryLoader& load);

// The window class of the display control of a kind.
const char* DisplayClassName(DisplayKind kind);
