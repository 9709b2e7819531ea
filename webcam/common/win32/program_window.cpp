/*
 * Holds what the programs' dialogs share: system-menu entries for "Stay On Top" and an About box,
 * placing a dialog's controls in client coordinates, sizing a window by its client area, and a
 * message loop for a modeless dialog. AddProgramMenu inserts the entries that OnProgramMenu later
 * answers. SetStayOnTop keeps the "Stay On Top" check mark in step with the window's top-most
 * style.
 */
#include "webcam/common/win32/program_window.h"

#include <string>

#include "webcam/common/program_info.h"

namespace {

// Reads the real top-most style, so the toggle follows the window's state and not the check mark.
bool StaysOnTop(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

void SetStayOnTop(HWND window, bool onTop) {
  SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CheckMenuItem(GetSystemMenu(window, FALSE), kMenuStayOnTop, MF_BYCOMMAND | (onTop ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

void AddProgramMenu(HWND window, const char* program) {
  HMENU menu = GetSystemMenu(window, FALSE);
  // Inserting at the last item's index pushes that item down; with 7 items the entries go to 6
  // through 9, and the old last item ends at 10.
  const int last = GetMenuItemCount(menu) - 1;
  const std::string about = std::string("About ") + program;
  InsertMenuA(menu, last, MF_BYPOSITION | MF_STRING, kMenuStayOnTop, "Stay On Top");
  InsertMenuA(menu, last + 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  InsertMenuA(menu, last + 2, MF_BYPOSITION | MF_STRING, kMenuAbout, about.c_str());
  InsertMenuA(menu, last + 3, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  SetStayOnTop(window, true);
}

bool OnProgramMenu(HWND window, WPARAM command, const char* program) {
  // The system uses the low four bits of a WM_SYSCOMMAND's wParam, so they are masked off before
  // the compare.
  switch (command & 0xFFF0) {
    case kMenuStayOnTop:
      SetStayOnTop(window, !StaysOnTop(window));
      return true;
    case kMenuAbout:
      MessageBoxA(window, AboutText(program, kBuildDate).c_str(), (std::string("About ") + program).c_str(),
                  MB_OK | MB_ICONINFORMATION);
      return true;
    default:
      return false;
  }
}

ClientRect ControlRect(HWND dialog, int id) {
  RECT rect{};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  // GetWindowRect gives screen coordinates; mapping both corners from the screen (null) to the
  // dialog turns them into client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

void MoveControl(HWND dialog, int id, const ClientRect& rect) {
  MoveWindow(GetDlgItem(dialog, id), rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

void SizeClientArea(HWND window, int width, int height) {
  RECT rect{0, 0, width, height};
  // Grows the wanted client rectangle by the frame, the caption and any menu bar of the window's
  // styles, giving the outer size to set.
  AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), GetMenu(window) != nullptr,
                     static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RunDialogMessages(HWND dialog) {
  MSG message;
  // GetMessageA returns 0 for WM_QUIT and -1 on error, and both end the loop; IsDialogMessageA
  // takes the dialog's keys such as Tab before normal dispatch.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}
