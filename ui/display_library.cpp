/*
 * Picks the chat display's control by trying candidate libraries in order and classifying the
 * first that loads by its exports; DisplayClassName maps the kind to a window class.
 */
#include "ui/display_library.h"

#include <vector>

#include "platform/ask.h"

DisplayLibraryChoice ChooseDisplayLibrary(const std::optional<std::string>& option, const LibraryLoader& load) {
  // An empty -r value skips every library and gives the plain edit without a message.
  if (option && option->empty()) return {};
  std::vector<std::string> candidates;
  if (option) candidates.push_back(*option);
  candidates.push_back("RICHED20.DLL");
  candidates.push_back("RICHED32.DLL");
  for (const std::string& name : candidates) {
    LibraryProbe probe = load(name);
    if (!probe.loaded) {
      platform::Ask(name, "not found", platform::kAskOk | platform::kAskIconWarning);
      continue;
    }
    // Without the OLE export the kind is RichEdit1; with it, the ANSI window procedure export
    // decides between RichEdit3 and RichEdit2.
    DisplayKind kind = !probe.exportsRichEditOle ? DisplayKind::RichEdit1
                       : probe.exportsAnsiWndProc ? DisplayKind::RichEdit3
                                                  : DisplayKind::RichEdit2;
    return DisplayLibraryChoice{kind, name};
  }
  platform::Ask("The RichEdit DLL is missing.\nA Standard Edit will be used instead (yuck)\nDon't expect much.",
                "Corvelle", platform::kAskOk | platform::kAskIconWarning);
  return {};
}

const char* DisplayClassName(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::PlainEdit:
      return "Edit";
    case DisplayKind::RichEdit1:
      return "RICHEDIT";
    default:
      return "RichEdit20A";
  }
}
