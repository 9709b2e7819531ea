/*
 * Runs the single modeless Emotes window, built from an in-memory template. OpenEmotesWindow
 * allocates an EmotesWindowState and passes it through WM_INITDIALOG into DWLP_USER. It then gives
 * up ownership, and WM_NCDESTROY deletes the state. g_window marks the open window and is cleared
 * in WM_DESTROY. Each list row carries, as item data, its emote's index in the emotes table;
 * Selected reads the name and that index back for Choose and Edit. Close destroys the window and
 * frees the state, so no handler may touch `s` after calling it.
 */
#include "extras/win32/emotes_window.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/app_record.h"
#include "core/win32/placement_win32.h"
#include "extras/emote_edit.h"
#include "extras/emotes_window_rules.h"
#include "extras/win32/emote_edit_dialog.h"
#include "platform/ask.h"
#include "session/win32/dialog_template.h"

namespace {

struct EmotesWindowState {
  HWND window = nullptr;
  Emotes* emotes = nullptr;
  EmotesWindowLinks links;
  // Set from WindowGender of the stored gender; ChooseGender updates the stored gender and this
  // field together.
  int gender = kGenderNeuter;  // the gender the window expands with
};

// Non-null only between a successful creation and WM_DESTROY; OpenEmotesWindow reuses the window
// while it is set.
HWND g_window = nullptr;

EmotesWindowState* StateOf(HWND window) {
  return reinterpret_cast<EmotesWindowState*>(GetWindowLongPtrA(window, DWLP_USER));
}

HWND List(const EmotesWindowState& s) { return GetDlgItem(s.window, kEmotesListId); }

// The selected row: its name and its emote's position in the tables.
struct Selection {
  // Both -1 when no row is selected; position is the row's item data, an index into the emotes
  // table's entries.
  int row = -1;
  int position = -1;
  std::string name;
};
Selection Selected(const EmotesWindowState& s) {
  Selection selection;
  // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, which leaves the empty Selection.
  LRESULT row = SendMessageA(List(s), LB_GETCURSEL, 0, 0);
  if (row < 0) return selection;
  LRESULT length = SendMessageA(List(s), LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length < 0) return selection;
  // One extra byte, because LB_GETTEXT writes a terminating null; the resize below drops it.
  selection.name.assign(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(List(s), LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(selection.name.data()));
  selection.name.resize(static_cast<size_t>(length));
  selection.row = static_cast<int>(row);
  selection.position = static_cast<int>(SendMessageA(List(s), LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
  return selection;
}

// Fills the list from the tables, keeping the selected row.
void Refill(EmotesWindowState& s) {
  HWND list = List(s);
  // Remembers the row number, not the emote: if the table shrank, LB_SETCURSEL on a row past the
  // end fails and nothing is selected.
  LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
  // Redraw is off while the list is emptied and refilled to avoid flicker; turning it back on does
  // not repaint, hence the InvalidateRect.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const std::vector<StringEntry>& emotes = s.emotes->Tables().emotes.Entries();
  for (size_t i = 0; i < emotes.size(); ++i) {
    std::string name(EmoteName(emotes[i].key));
    LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // A failed add returns a negative code, and that row then gets no index.
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
  }
  if (row >= 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void AimAt(const EmotesWindowState& s, const std::string& user) {
  // An empty user shows the kEmoteUserField placeholder and unchecks the box, so Choose expands
  // without a target.
  SetDlgItemTextA(s.window, kEmotesTargetFieldId, user.empty() ? kEmoteUserField : user.c_str());
  CheckDlgButton(s.window, kEmotesTargetBoxId, user.empty() ? BST_UNCHECKED : BST_CHECKED);
}

void ShowMenuChecks(const EmotesWindowState& s) {
  HMENU menu = GetMenu(s.window);
  const int stored = s.emotes->Gender();
  for (const GenderItem& item : kGenderItems)
    CheckMenuItem(menu, kEmotesGenderItemId + item.gender, MF_BYCOMMAND | (item.gender == stored ? MF_CHECKED : 0));
  CheckMenuItem(menu, kEmotesCloseItemId, MF_BYCOMMAND | (s.emotes->CloseAfterSelection() ? MF_CHECKED : 0));
}

// Builds an Options popup (gender radio items, a separator, Close after Selection) and a bar
// holding that popup and an Edit command. Each gender item's ID is kEmotesGenderItemId plus its
// gender, and EmotesProc maps the ID back.
HMENU MakeMenu() {
  HMENU options = CreatePopupMenu();
  for (const GenderItem& item : kGenderItems) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.fType = MFT_STRING | MFT_RADIOCHECK;
    info.wID = static_cast<UINT>(kEmotesGenderItemId + item.gender);
    info.dwTypeData = const_cast<char*>(item.label);
    // Inserting at the current count appends, so the items keep kGenderItems order.
    InsertMenuItemA(options, GetMenuItemCount(options), TRUE, &info);
  }
  AppendMenuA(options, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(options, MF_STRING, kEmotesCloseItemId, kCloseAfterSelectionItem);
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(options), kEmotesOptionsMenu);
  AppendMenuA(bar, MF_STRING, kEmotesEditItemId, kEmotesEditItem);
  return bar;
}

void Close(EmotesWindowState& s) {
  // Placement is saved only when an app record exists, the same condition under which
  // OpenEmotesWindow restores it; DestroyWindow then leads to WM_NCDESTROY, which frees `s`.
  if (AppRecordExists()) SavePlacement(s.window, kEmotesTitle);
  DestroyWindow(s.window);
}

// Expands the selected emote onto the input line; with `send` also sends it.
void Choose(EmotesWindowState& s, bool send) {
  Selection selection = Selected(s);
  if (selection.row < 0) return;
  s.emotes->Reload();
  const bool aimed = IsDlgButtonChecked(s.window, kEmotesTargetBoxId) == BST_CHECKED;
  // The target field is read up to kEmoteTargetLimit characters, and the check box decides whether
  // WindowTarget uses it.
  const std::string target =
      WindowTarget(aimed, DialogItemText(s.window, kEmotesTargetFieldId, kEmoteTargetLimit));
  ExpandedEmote emote = s.emotes->Expand(selection.name, target, s.gender);
  // Any result other than Done beeps and leaves the input line untouched.
  if (emote.result != EmoteResult::Done) {
    s.emotes->Host().Beep();
    return;
  }
  // A plain selection change stops here; a double click or OK also sends the same text.
  s.links.putOnInputLine(emote.text);
  if (!send) return;
  s.links.send(emote.text);
  // Close comes last because it frees `s`.
  if (s.emotes->CloseAfterSelection()) Close(s);
}

void ChooseGender(EmotesWindowState& s, int gender) {
  s.emotes->SetGender(gender);
  s.gender = WindowGender(gender);
  ShowMenuChecks(s);
}

// Edit: the Edit Emote window on the selected emote, then the file saved.
void Edit(EmotesWindowState& s) {
  // The selection is taken before the reload, so Edit checks below whether the row still matches
  // the reloaded table.
  Selection selection = Selected(s);
  s.emotes->Reload();
  std::vector<std::string> lines;
  for (const StringEntry& e : s.emotes->Tables().emotes.Entries()) lines.push_back(e.key);
  // The row still shows the emote at its position unless the file changed meanwhile.
  const bool known = selection.position >= 0 && static_cast<size_t>(selection.position) < lines.size() &&
                     EmoteName(lines[static_cast<size_t>(selection.position)]) == selection.name;
  // With no row selected, or a stale one, the editor opens empty and ApplyEmoteEdit receives -1.
  const int edited = known ? selection.position : -1;
  HWND window = s.window;
  // The handle is copied because the modal loop can destroy this window and free `s`; IsWindow
  // checks the copy.
  EmoteEditResult result = EditEmote(window, known ? FieldsOf(lines[static_cast<size_t>(edited)]) : EmoteFields{});
  // The Edit Emote window holds only this window: closing the main window
  // meanwhile destroyed it, and `s` with it.
  if (!IsWindow(window)) return;
  switch (result.choice) {
    case EmoteEditChoice::Cancelled:
      // The table was reloaded above, so the list is refilled even on Cancel.
      Refill(s);
      return;
    case EmoteEditChoice::Ok:
      ApplyEmoteEdit(lines, edited, result.fields);
      s.emotes->Save(lines);
      Refill(s);
      return;
    case EmoteEditChoice::Notepad: {
      // The emotes reference and the program link are copied out before Close frees `s`; the
      // Emotes object outlives the window.
      Emotes& emotes = *s.emotes;
      auto openProgram = s.links.openProgram;
      Close(s);  // `s` is gone from here on
      emotes.Unload();
      // The path is quoted so that a path containing spaces reaches Notepad as one argument.
      openProgram(kNotepadProgram, "\"" + emotes.FilePath() + "\"");
      return;
    }
  }
}

void MeasureRow(HWND window, MEASUREITEMSTRUCT& measure) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  // Row height is the list font's text height plus 2 pixels: tmHeight 13 gives rows 15 pixels
  // high.
  measure.itemHeight = static_cast<UINT>(metrics.tmHeight + 2);
}

// A row shows the emote's name.
void DrawRow(const DRAWITEMSTRUCT& draw) {
  // itemID -1 comes when the list is empty and only focus would be drawn; nothing is drawn then.
  if (draw.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  LRESULT length = SendMessageA(draw.hwndItem, LB_GETTEXTLEN, draw.itemID, 0);
  // A negative length (LB_ERR) counts as 0, and the extra byte holds the terminating null.
  std::string name(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  SendMessageA(draw.hwndItem, LB_GETTEXT, draw.itemID, reinterpret_cast<LPARAM>(name.data()));
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text = draw.rcItem;
  text.left += 2;
  // DT_NOPREFIX shows '&' in a name literally, and DT_END_ELLIPSIS cuts a long name with "...".
  DrawTextA(draw.hDC, name.c_str(), static_cast<int>(length > 0 ? length : 0), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &draw.rcItem);
}

INT_PTR CALLBACK EmotesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {  // comes while the list is made, before WM_INITDIALOG
    MeasureRow(window, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<EmotesWindowState*>(lParam);
    s->window = window;
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    return TRUE;
  }
  EmotesWindowState* s = StateOf(window);
  // Before WM_INITDIALOG, and after WM_NCDESTROY clears the slot, there is no state, and messages
  // get default handling.
  if (!s) return FALSE;
  switch (message) {
    case WM_DRAWITEM:
      DrawRow(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kEmotesListId:
          // Both notifications need LBS_NOTIFY. A double click on a new row first brings
          // LBN_SELCHANGE, so the text is placed and then sent.
          if (HIWORD(wParam) == LBN_SELCHANGE) Choose(*s, false);
          if (HIWORD(wParam) == LBN_DBLCLK) Choose(*s, true);
          return TRUE;
        case IDOK:
          Choose(*s, true);
          return TRUE;
        case IDCANCEL:
          Close(*s);
          return TRUE;
        case kEmotesCloseItemId:
          s->emotes->SetCloseAfterSelection(!s->emotes->CloseAfterSelection());
          ShowMenuChecks(*s);
          return TRUE;
        case kEmotesEditItemId:
          Edit(*s);
          return TRUE;
      }
      // Any other command ID is matched against the gender item IDs; an unmatched ID still returns
      // TRUE.
      for (const GenderItem& item : kGenderItems)
        if (LOWORD(wParam) == kEmotesGenderItemId + item.gender) ChooseGender(*s, item.gender);
      return TRUE;
    case WM_CLOSE:
      Close(*s);
      return TRUE;
    case WM_DESTROY:
      // Cleared here so the next OpenEmotesWindow builds a new window instead of reusing a dying
      // one.
      if (g_window == window) g_window = nullptr;
      return TRUE;
    case WM_NCDESTROY:
      // The slot is zeroed before the delete so StateOf returns null for anything that follows;
      // this frees the state released in OpenEmotesWindow.
      SetWindowLongPtrA(window, DWLP_USER, 0);
      delete s;
      return TRUE;
  }
  return FALSE;
}

// The menu bar takes room from the client area: the window grows by it.
void AddMenuBar(HWND window) {
  RECT before;
  GetClientRect(window, &before);
  SetMenu(window, MakeMenu());
  RECT after, frame;
  GetClientRect(window, &after);
  GetWindowRect(window, &frame);
  // The window grows by the client height the menu took: a client bottom of 300 before and 281
  // after makes the window 19 pixels taller, at the same position and z-order.
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left,
               frame.bottom - frame.top + (before.bottom - after.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND OpenEmotesWindow(HWND owner, Emotes& emotes, const std::string& user, EmotesWindowLinks links) {
  // Checked before anything else, so no window is ever made or re-aimed with a missing link.
  if (!links.putOnInputLine || !links.send || !links.openProgram)
    throw std::invalid_argument("the Emotes window needs every link");
  if (g_window) {
    // For the open window, an empty user keeps the current target, and the `emotes` and `links`
    // given here are not used.
    if (!user.empty()) AimAt(*StateOf(g_window), user);
    ShowWindow(g_window, SW_SHOWNORMAL);
    SetForegroundWindow(g_window);
    return g_window;
  }
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, kEmotesTitle, 150, 196);
  // LBS_OWNERDRAWFIXED brings one WM_MEASUREITEM and a WM_DRAWITEM per row; LBS_HASSTRINGS keeps
  // the names so LB_GETTEXT works.
  dialog.Add("LISTBOX", "", kEmotesListId,
             WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                 LBS_HASSTRINGS,
             4, 4, 142, 130)
      .Add("BUTTON", kEmotesTargetBox, kEmotesTargetBoxId, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 138, 142, 10)
      .Add("EDIT", "", kEmotesTargetFieldId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 150, 142, 12)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 174, 68, 14)
      .Add("BUTTON", "Close", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 78, 174, 68, 14);
  auto state = std::make_unique<EmotesWindowState>();
  state->emotes = &emotes;
  state->links = std::move(links);
  HWND window = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, EmotesProc,
                                           reinterpret_cast<LPARAM>(state.get()));
  // On failure the unique_ptr still owns the state and frees it.
  if (!window) return nullptr;
  // From here the window owns the state.
  EmotesWindowState& s = *state.release();  // WM_NCDESTROY frees it
  g_window = window;
  AddMenuBar(window);
  SendDlgItemMessageA(window, kEmotesTargetFieldId, EM_LIMITTEXT, kEmoteTargetLimit, 0);
  emotes.Reload();
  s.gender = WindowGender(emotes.Gender());
  Refill(s);
  AimAt(s, user);
  ShowMenuChecks(s);
  if (AppRecordExists()) {
    // The template has no WS_VISIBLE, so the window is shown either by RestorePlacement or
    // explicitly.
    RestorePlacement(window, kEmotesTitle, 0);  // moved, shown as stored
  } else {
    ShowWindow(window, SW_SHOWNORMAL);
  }
  // The first-time notice comes after the window is shown, while the stored gender is still unset.
  if (emotes.Gender() == kGenderUnset)
    platform::Ask(kFirstTimeText, kFirstTimeTitle, platform::kAskOk | platform::kAskIconInfo);
  return window;
}

HWND EmotesWindow() { return g_window; }

void CloseEmotesWindow() {
  // Goes through WM_CLOSE, so Close saves the placement just as the Close button does.
  if (g_window) SendMessageA(g_window, WM_CLOSE, 0, 0);
}
