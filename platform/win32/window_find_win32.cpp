#include <windows.h>

#include <string>

#include "platform/window_find.h"

namespace platform {

Window FindDialogWithProperty(std::string_view title, std::string_view property) {
  const std::string caption(title), name(property);
  HWND window = nullptr;
  // WC_DIALOG: the class of dialogs made from templates.
  while ((window = FindWindowExA(nullptr, window, MAKEINTATOM(0x8002), caption.c_str())))
    if (GetPropA(window, name.c_str())) return window;
  return nullptr;
}

}  // namespace platform
