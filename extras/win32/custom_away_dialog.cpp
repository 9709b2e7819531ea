/*
 * Shows a modal Custom Away Message dialog built from an in-memory template. It has one simple
 * combo box, which lists the past messages and shows the current one in its edit field, plus OK
 * and Cancel. RunCustomAwayDialog hands a DialogState to the dialog procedure as the creation
 * parameter. Double-clicking a row or pressing OK stores the text there and ends the dialog with
 * IDOK, and only that result returns a message.
 */
#include "extras/win32/custom_away_dialog.h"

#include <utility>

#include "session/win32/dialog_template.h"

namespace {

struct DialogState {
  const CustomAwayChoices* choices;
  std::string chosen;
};

void Choose(DialogState& state, HWND dialog, std::string text) {
  state.chosen = std::move(text);
  EndDialog(dialog, IDOK);
}

// The message of the list's selected row, or nothing when none is selected.
std::optional<std::string> SelectedMessage(HWND list) {
  const LRESULT row = SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (row == CB_ERR) return std::nullopt;
  const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == CB_ERR) return std::nullopt;
  // The reported length excludes the terminating null, hence one extra character. The string is
  // then cut at the first null.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.find('\0'));
  return text;
}

INT_PTR CALLBACK CustomAwayProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is null until WM_INITDIALOG stores the state pointer in DWLP_USER.
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<DialogState*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      HWND list = GetDlgItem(dialog, kCustomAwayTextId);
      SendMessageA(list, CB_LIMITTEXT, kAwayMessageLimit, 0);
      for (const std::string& entry : state->choices->history)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
      SetWindowTextA(list, state->choices->current.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCustomAwayTextId:
          // A combo box sends CBN_DBLCLK only with the CBS_SIMPLE style the template gives it.
          // Here lParam is the combo box's handle.
          if (HIWORD(wParam) == CBN_DBLCLK) {
            if (auto text = SelectedMessage(reinterpret_cast<HWND>(lParam))) Choose(*state, dialog, *text);
          }
          return TRUE;
        case IDOK:
          // OK takes the edit field's text, whether typed or picked, up to kAwayMessageLimit
          // characters.
          Choose(*state, dialog, DialogItemText(dialog, kCustomAwayTextId, kAwayMessageLimit));
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  // Returning FALSE leaves the message to the default dialog handling.
  return FALSE;
}

}  // namespace

std::optional<std::string> RunCustomAwayDialog(HWND owner, const CustomAwayChoices& choices) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Custom Away Message", 240,
                        124);
  dialog.Add("STATIC", "&Away message (double click one to choose it):", -1, SS_LEFT, 6, 6, 228, 10)
      .Add("COMBOBOX", "", kCustomAwayTextId, CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 6, 18, 228,
           80)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 128, 104, 50, 14)
      .Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 184, 104, 50, 14);
  DialogState state{&choices, {}};
  const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, CustomAwayProc,
                                                 reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return std::nullopt;
  return state.chosen;
}
