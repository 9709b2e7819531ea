/*
 * Shows a system message box and turns the button pressed into an Answer; any other result,
 * including failure of the box, becomes No or Cancel.
 */
#include <windows.h>

#include "platform/ask_box.h"

namespace platform {

Answer ShowBox(void* owner, const std::string& text, const std::string& title, unsigned style) {
  switch (MessageBoxA(static_cast<HWND>(owner), text.c_str(), title.c_str(), style)) {
    case IDOK:
      return Answer::Ok;
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    case IDRETRY:
      return Answer::Retry;
    default:
      // The low four bits of style pick the button set; a yes/no box has no Cancel button, so any
      // other result there counts as No.
      return (style & 0xF) == kAskYesNo ? Answer::No : Answer::Cancel;
  }
}

}  // namespace platform
