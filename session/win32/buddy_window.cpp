/*
 * Keeps at most one modeless buddy-list window, tracked in g_window. OpenBuddyWindow allocates the
 * window's state and passes it to BuddyDialogProc, which stores it in DWLP_USER, hands the
 * BuddyList a PostedRefresh built with the window and kRefreshMessage, and fills the list;
 * WM_NCDESTROY deletes the state. Each kRefreshMessage rebuilds the rows while keeping the
 * selected buddy and the scroll position. The check boxes flip bits of the list's show mode and
 * store the new mode in the options. The buttons pass the selected buddy's name to the actions the
 * caller supplied.
 */
#include "session/win32/buddy_window.h"

#include <memory>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/win32/placement_win32.h"
#include "platform/ask.h"
#include "session/buddy_list.h"
#include "session/buddy_presence.h"
#include "session/string_list.h"
#include "session/win32/dialog_template.h"
#include "session/win32/posted_refresh.h"

namespace {

// A private message in the WM_APP range; on it, BuddyDialogProc calls Refill.
constexpr UINT kRefreshMessage = WM_APP + 1;
constexpr char kPlacementName[] = "BuddyList";

// The check boxes and the ShowBuddyMode bit each toggles.
struct ModeBox {
  int id;
  int bit;
};
// Entry i sits in column i above kButtons[i]; LayOut relies on both arrays having this order and
// four entries.
constexpr ModeBox kModeBoxes[] = {
    {kBuddyPagerId, kShowPager}, {kBuddyChatId, kShowChat}, {kBuddyOfflineId, kShowOffline}, {kBuddyGamesId, kShowGames}};
constexpr int kButtons[] = {kBuddyGoToId, kBuddyInviteId, kBuddyMessageId, kBuddyDeleteId};

// Owned by the window from creation until WM_NCDESTROY. names keeps the buddies' keys in row
// order, because a row's text is BuddyRowText rather than the bare name.
struct BuddyWindowState {
  HWND window = nullptr;
  BuddyList* buddies = nullptr;
  BuddyWindowActions actions;
  std::string chatName;
  std::shared_ptr<PostedRefresh> refresh;
  std::vector<std::string> names;  // the rows' buddies, row for row
};

// Cleared in WM_DESTROY, so a closed window is never handed out again.
HWND g_window = nullptr;

BuddyWindowState* StateOf(HWND window) {
  return reinterpret_cast<BuddyWindowState*>(GetWindowLongPtrA(window, DWLP_USER));
}

std::string SelectedName(const BuddyWindowState& s) {
  LRESULT row = SendDlgItemMessageA(s.window, kBuddyListId, LB_GETCURSEL, 0, 0);
  // LB_ERR is negative, so no selection, or a row past names, gives "".
  return row >= 0 && static_cast<size_t>(row) < s.names.size() ? s.names[static_cast<size_t>(row)] : std::string();
}

void EnableButtons(const BuddyWindowState& s) {
  bool selected = !SelectedName(s).empty();
  EnableWindow(GetDlgItem(s.window, kBuddyGoToId), selected && s.actions.goTo);
  EnableWindow(GetDlgItem(s.window, kBuddyInviteId), selected && s.actions.invite);
  EnableWindow(GetDlgItem(s.window, kBuddyMessageId), selected && s.actions.privateMessage);
  // Delete needs only a selection; the other buttons also need their action to be set.
  EnableWindow(GetDlgItem(s.window, kBuddyDeleteId), selected);
}

void Retitle(const BuddyWindowState& s) { SetWindowTextA(s.window, (s.chatName + "'s Buddys").c_str()); }

void Refill(BuddyWindowState& s) {
  s.refresh->Taken();
  std::string selected = SelectedName(s);
  HWND list = GetDlgItem(s.window, kBuddyListId);
  // The selected name and the top row are saved before the rebuild so both survive it.
  int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  std::vector<StringEntry> shown = s.buddies->Shown();
  // Redraw stays off while the rows are rebuilt, so the list is painted once at the end.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  s.names.clear();
  int selection = -1;
  for (const StringEntry& e : shown) {
    // The selection follows the buddy by name, not by row. If that buddy is no longer shown,
    // selection stays -1 and LB_SETCURSEL clears it.
    if (SameName(e.key, selected)) selection = static_cast<int>(s.names.size());
    s.names.push_back(e.key);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(BuddyRowText(e.key, e.flags).c_str()));
  }
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  // The boxes are checked again from the list's mode, so they show the stored mode even after a
  // change made elsewhere.
  int mode = s.buddies->ShowMode();
  for (const ModeBox& box : kModeBoxes)
    CheckDlgButton(s.window, box.id, (mode & box.bit) ? BST_CHECKED : BST_UNCHECKED);
  EnableButtons(s);
}

void ToggleMode(BuddyWindowState& s, int bit) {
  // XOR flips only this box's bit. The mode goes into the options and the settings only when the
  // app record exists.
  int mode = s.buddies->ShowMode() ^ bit;
  s.buddies->SetShowMode(mode);
  if (AppRecordExists()) {
    App().options.ShowBuddyMode = mode;
    WriteIniInt("Options", "ShowBuddyMode", mode);
  }
}

void DeleteSelected(BuddyWindowState& s) {
  std::string name = SelectedName(s);
  if (name.empty()) return;
  // The buddy is deleted only if the user answers Yes.
  if (platform::Ask("Delete " + name + " from your buddy list?", "Delete Buddy",
                    platform::kAskYesNo | platform::kAskIconQuestion) == platform::Answer::Yes)
    s.buddies->DeleteBuddy(name);
}

void Act(const BuddyWindowState& s, const std::function<void(const std::string&)>& action) {
  std::string name = SelectedName(s);
  if (!name.empty() && action) action(name);
}

// The list takes the room the boxes and buttons leave.
void LayOut(const BuddyWindowState& s) {
  RECT r;
  GetClientRect(s.window, &r);
  RECT unit = {0, 0, 4, 8};
  MapDialogRect(s.window, &unit);
  int pad = unit.right, row = unit.bottom * 14 / 8, width = r.right - 2 * pad;
  int buttonsTop = r.bottom - pad - row, boxesTop = buttonsTop - pad - row;
  MoveWindow(GetDlgItem(s.window, kBuddyListId), pad, pad, width, boxesTop - 2 * pad, TRUE);
  for (int i = 0; i < 4; ++i) {
    int left = pad + width * i / 4, w = width / 4 - 2;
    MoveWindow(GetDlgItem(s.window, kModeBoxes[i].id), left, boxesTop, w, row, TRUE);
    MoveWindow(GetDlgItem(s.window, kButtons[i]), left, buttonsTop, w, row, TRUE);
  }
}

void OnClose(BuddyWindowState& s) {
  if (AppRecordExists()) SavePlacement(s.window, kPlacementName);
  // A modeless dialog is ended with DestroyWindow, not EndDialog. The placement is saved first,
  // while the window still exists.
  DestroyWindow(s.window);
}

INT_PTR CALLBACK BuddyDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before StateOf because DWLP_USER is set only here. Messages before this, or after
  // WM_NCDESTROY, find no state and return FALSE.
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<BuddyWindowState*>(lParam);
    s->window = window;
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    s->refresh = std::make_shared<PostedRefresh>(window, kRefreshMessage);
    s->buddies->AddView(s->refresh);
    Retitle(*s);
    Refill(*s);
    LayOut(*s);
    return TRUE;
  }
  BuddyWindowState* s = StateOf(window);
  if (!s) return FALSE;
  switch (message) {
    case kRefreshMessage:
      Refill(*s);
      return TRUE;
    case WM_SIZE:
      LayOut(*s);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kBuddyListId:
          if (HIWORD(wParam) == LBN_SELCHANGE) EnableButtons(*s);
          if (HIWORD(wParam) == LBN_DBLCLK) Act(*s, s->actions.privateMessage);
          return TRUE;
        case kBuddyGoToId:
          Act(*s, s->actions.goTo);
          return TRUE;
        case kBuddyInviteId:
          Act(*s, s->actions.invite);
          return TRUE;
        case kBuddyMessageId:
          Act(*s, s->actions.privateMessage);
          return TRUE;
        case kBuddyDeleteId:
          DeleteSelected(*s);
          return TRUE;
        case IDCANCEL:
          OnClose(*s);
          return TRUE;
      }
      // Any other command is reported as handled.
      for (const ModeBox& box : kModeBoxes)
        if (LOWORD(wParam) == box.id && HIWORD(wParam) == BN_CLICKED) ToggleMode(*s, box.bit);
      return TRUE;
    case WM_CLOSE:
      OnClose(*s);
      return TRUE;
    case WM_DESTROY:
      // Unregisters the view, so the list stops signalling a window that is going away.
      s->buddies->RemoveView(s->refresh.get());
      if (g_window == window) g_window = nullptr;
      return TRUE;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the window's last message; the pointer is cleared before the state is
      // freed.
      SetWindowLongPtrA(window, DWLP_USER, 0);
      delete s;
      return TRUE;
  }
  return FALSE;
}

}  // namespace

HWND OpenBuddyWindow(HWND owner, BuddyList& buddies, const std::string& chatName, BuddyWindowActions actions) {
  // An open window is reused: it is retitled and brought forward, and the `buddies` and `actions`
  // passed to this call are ignored.
  if (g_window) {
    RetitleBuddyWindow(chatName);
    ShowWindow(g_window, SW_SHOWNORMAL);
    SetForegroundWindow(g_window);
    return g_window;
  }
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, "Buddys", 180, 220);
  dialog.Add("LISTBOX", "", kBuddyListId, WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 4, 4, 172, 170)
      .Add("BUTTON", "&Pager", kBuddyPagerId, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 180, 40, 12)
      .Add("BUTTON", "&Chat", kBuddyChatId, BS_AUTOCHECKBOX | WS_TABSTOP, 48, 180, 40, 12)
      .Add("BUTTON", "&Offline", kBuddyOfflineId, BS_AUTOCHECKBOX | WS_TABSTOP, 92, 180, 40, 12)
      .Add("BUTTON", "&Games", kBuddyGamesId, BS_AUTOCHECKBOX | WS_TABSTOP, 136, 180, 40, 12)
      .Add("BUTTON", "&Go To", kBuddyGoToId, BS_PUSHBUTTON | WS_TABSTOP, 4, 200, 40, 14)
      .Add("BUTTON", "&Invite", kBuddyInviteId, BS_PUSHBUTTON | WS_TABSTOP, 48, 200, 40, 14)
      .Add("BUTTON", "P&M", kBuddyMessageId, BS_PUSHBUTTON | WS_TABSTOP, 92, 200, 40, 14)
      .Add("BUTTON", "&Delete", kBuddyDeleteId, BS_PUSHBUTTON | WS_TABSTOP, 136, 200, 40, 14);
  auto state = std::make_unique<BuddyWindowState>();
  state->buddies = &buddies;
  state->actions = std::move(actions);
  state->chatName = chatName;
  HWND window = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, BuddyDialogProc,
                                           reinterpret_cast<LPARAM>(state.get()));
  if (!window) return nullptr;
  // If creation fails, the unique_ptr still frees the state.
  state.release();  // WM_NCDESTROY frees it
  g_window = window;
  if (AppRecordExists()) {
    RestorePlacement(window, kPlacementName, 1);  // moved and sized, shown as stored
  } else {
    ShowWindow(window, SW_SHOWNORMAL);
  }
  return window;
}

HWND BuddyWindow() { return g_window; }

void RetitleBuddyWindow(const std::string& chatName) {
  if (!g_window) return;
  if (BuddyWindowState* s = StateOf(g_window)) {
    s->chatName = chatName;
    Retitle(*s);
  }
}

void CloseBuddyWindow() {
  // Takes the same path as the close box: the placement is saved and the window destroyed before
  // SendMessage returns.
  if (g_window) SendMessageA(g_window, WM_CLOSE, 0, 0);
}
