/*
 * Shows the last auto-ignore's explanation in a modal dialog built in memory, or a plain box when
 * there is none. WhyProc keeps a pointer to a WhyWindow on the caller's stack in DWLP_USER, set at
 * WM_INITDIALOG. Its Un-Ignore button calls the filters' Oops and then closes the dialog.
 */
#include "session/win32/why_window.h"

#include <optional>
#include <string>

#include "platform/ask.h"
#include "session/chat_filters.h"
#include "session/win32/dialog_template.h"

namespace {

struct WhyWindow {
  ChatFilters* filters;
  std::string text;
};

INT_PTR CALLBACK WhyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is null for messages that come before WM_INITDIALOG; it is only used under WM_COMMAND,
  // which comes later.
  auto* state = reinterpret_cast<WhyWindow*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SetDlgItemTextA(dialog, kWhyTextId, reinterpret_cast<WhyWindow*>(lParam)->text.c_str());
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kWhyUnignoreId:
          // Oops runs before the dialog ends. ShowWhyWindow ignores the dialog's result, so
          // kWhyUnignoreId is only returned, not acted on.
          state->filters->Oops();
          EndDialog(dialog, kWhyUnignoreId);
          return TRUE;
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, IDOK);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

void ShowWhyWindow(HWND owner, ChatFilters& filters) {
  std::optional<std::string> why = filters.WhyText();
  if (!why) {
    platform::Ask(kNoAutoIgnoreYet, "Why");
    return;
  }
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Why", 240, 100);
  dialog
      .Add("EDIT", "", kWhyTextId, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
           6, 6, 228, 66)
      .Add("BUTTON", "&Un-Ignore", kWhyUnignoreId, BS_PUSHBUTTON | WS_TABSTOP, 6, 80, 60, 14)
      .Add("BUTTON", "Close", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 174, 80, 60, 14);
  // The state lives in this frame, which stays alive because DialogBoxIndirectParamA returns only
  // when the dialog has ended.
  WhyWindow state{&filters, *why};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, WhyProc, reinterpret_cast<LPARAM>(&state));
}
