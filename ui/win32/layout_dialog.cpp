/*
 * Runs a modal dialog that reorders the panes and sets the space between them. The dialog works on
 * a copy, which goes back into the caller's LayoutChoice only on OK. The LayoutState is passed
 * through DialogBoxParamA and kept in DWLP_USER, and Fill redraws the list and the label after
 * every change.
 */
#include "ui/win32/layout_dialog.h"

#include <string>

#include "ui/pane_layout.h"
#include "ui/win32/resource.h"

namespace {

constexpr int kMaxLineSpace = 16;

struct LayoutState {
  PaneOrder order;
  int lineSpace;
};

void Fill(HWND dialog, const LayoutState& state, int selected) {
  HWND list = GetDlgItem(dialog, IDC_LAYOUT_LIST);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (Pane pane : state.order) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PaneName(pane)));
  SendMessageA(list, LB_SETCURSEL, selected, 0);
  SetDlgItemTextA(dialog, IDC_SPACE_LABEL, ("Space between panes: " + std::to_string(state.lineSpace)).c_str());
}

INT_PTR CALLBACK LayoutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is read before the WM_INITDIALOG check, so any message that arrives before initialisation
  // sees null and is ignored below.
  auto* state = reinterpret_cast<LayoutState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Fill(dialog, *reinterpret_cast<LayoutState*>(lParam), 0);
    return TRUE;
  }
  if (message != WM_COMMAND || !state) return FALSE;
  const int selected = static_cast<int>(SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_GETCURSEL, 0, 0));
  switch (LOWORD(wParam)) {
    case IDC_LAYOUT_UP:
    case IDC_LAYOUT_DOWN: {
      bool up = LOWORD(wParam) == IDC_LAYOUT_UP;
      if (selected < 0 || !MovePane(state->order, selected, up)) {
        MessageBeep(MB_OK);
        return TRUE;
      }
      // Keeps the moved pane selected, e.g. moving index 2 up selects index 1.
      Fill(dialog, *state, up ? selected - 1 : selected + 1);
      return TRUE;
    }
    case IDC_SPACE_MORE:
    case IDC_SPACE_LESS: {
      int next = state->lineSpace + (LOWORD(wParam) == IDC_SPACE_MORE ? 1 : -1);
      // Keeps the space within 0..kMaxLineSpace. At 16, More beeps and leaves the value as it is;
      // at 0, Less does the same.
      if (next < 0 || next > kMaxLineSpace) {
        MessageBeep(MB_OK);
        return TRUE;
      }
      state->lineSpace = next;
      Fill(dialog, *state, selected);
      return TRUE;
    }
    case IDOK:
    case IDCANCEL:
      // The button id becomes the dialog's result, which RunLayoutDialog compares with IDOK.
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool RunLayoutDialog(HWND owner, LayoutChoice& choice) {
  LayoutState state{PaneOrderOf(choice.laySeq), choice.lineSpace};
  if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAYOUT), owner, LayoutProc,
                      reinterpret_cast<LPARAM>(&state)) != IDOK)
    return false;
  choice.laySeq = LaySeqOf(state.order);
  choice.lineSpace = state.lineSpace;
  return true;
}
