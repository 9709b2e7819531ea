/*
 * Implements the user list pane: a child window holding an owner-drawn list box of the room's
 * users, a status strip painted above it, and a tool tip for the row under the mouse. Other
 * threads change the UserList and BuddyList; a PostedRefresh posts kRefreshMessage. Refresh then
 * snapshots the users, finds the differences by one sorted walk (Compare), and applies only those
 * row inserts, deletes and repaints, keeping the selection and the scroll position. A one-second
 * timer refreshes the status text and repaints every row each 30 ticks. The window owns its Pane
 * from WM_CREATE until WM_NCDESTROY.
 */
#include "session/win32/user_list_control.h"

#include <commctrl.h>

#include <memory>
#include <new>
#include <vector>

#include "core/app_record.h"
#include "core/win32/guarded_procedure.h"
#include "platform/clock.h"
#include "session/buddy_list.h"
#include "session/string_list.h"
#include "session/user_list.h"
#include "session/user_row_look.h"
#include "session/win32/posted_refresh.h"
#include "session/win32/user_row_paint.h"

namespace {

constexpr char kClassName[] = "CorvelleUserList:class";
// Private message that PostedRefresh posts when a list changes; PaneProc answers it with Refresh.
constexpr UINT kRefreshMessage = WM_USER + 1;
constexpr int kListId = 1;
constexpr UINT_PTR kClockTimer = 1;
constexpr int kIdleRepaintSeconds = 30;
constexpr int kBatchedChanges = 8;  // more row changes than this redraw the list once

// Shared by every handler through GWLP_USERDATA.
struct Pane {
  HWND window = nullptr;
  HWND list = nullptr;
  HWND tip = nullptr;
  UserList* users = nullptr;
  BuddyList* buddies = nullptr;
  std::shared_ptr<PostedRefresh> refresh;
  // Kept equal to the list box's items between refreshes, so a list box index is a valid index
  // into rows and buddy.
  std::vector<UserRow> rows;  // what the list box shows, row for row
  std::vector<char> buddy;    // rows[i] is a buddy's
  // Refresh compares this with the snapshot's count: a change means a new room entry, which drops
  // the selection and re-centres on the own name.
  uint32_t entries = 0;       // room entries seen
  std::string ownName;
  UserListLook look;
  HFONT font = nullptr;
  // Font height plus 4; the list box starts this far down when the status line is shown.
  int statusHeight = 0;
  std::string status;
  // -1 when the mouse is over no row.
  int hoverRow = -1;
  // Held in the pane because the tool tip keeps the pointer handed to it in TTN_GETDISPINFOA after
  // ListProc returns.
  std::string tipText;
  int ticks = 0;
  // The list box's own procedure, which ListProc passes every message on to.
  WNDPROC listProc = nullptr;
};

Pane* PaneOf(HWND window) { return reinterpret_cast<Pane*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

// The font must be selected into a DC to read its metrics; the old object is put back before the
// DC is released.
int FontHeight(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return tm.tmHeight;
}

void LayOut(Pane& p) {
  RECT r;
  GetClientRect(p.window, &r);
  int top = p.look.showStatusLine ? p.statusHeight : 0;
  // The height is clamped at 0 when the pane is shorter than the status strip.
  MoveWindow(p.list, 0, top, r.right, r.bottom > top ? r.bottom - top : 0, TRUE);
}

const UserRow* SelectedRow(const Pane& p) {
  LRESULT sel = SendMessageA(p.list, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives LB_ERR (-1) with no selection, and any index outside rows also gives null.
  return sel >= 0 && static_cast<size_t>(sel) < p.rows.size() ? &p.rows[static_cast<size_t>(sel)] : nullptr;
}

void UpdateStatus(Pane& p) {
  std::string status = UserStatusText(SelectedRow(p), static_cast<int>(p.rows.size()), platform::TickMs());
  // Only a changed text invalidates the strip, so the one-second timer causes no repaint while
  // nothing changes.
  if (status == p.status) return;
  p.status = std::move(status);
  RECT strip = {0, 0, 0, p.statusHeight};
  GetClientRect(p.window, &strip);
  strip.bottom = p.statusHeight;
  InvalidateRect(p.window, &strip, TRUE);
}

void InvalidateRow(const Pane& p, int index) {
  RECT r;
  if (SendMessageA(p.list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
    InvalidateRect(p.list, &r, FALSE);
}

int VisibleRows(const Pane& p) {
  RECT r;
  GetClientRect(p.list, &r);
  LRESULT h = SendMessageA(p.list, LB_GETITEMHEIGHT, 0, 0);
  // Guards the division: with no item height yet, one visible row is assumed.
  return h > 0 ? static_cast<int>(r.bottom / h) : 1;
}

// One step of bringing the list box to the new rows.
struct RowChange {
  // Insert and Delete indices are list box positions at the moment the step is applied in order.
  // Repaint indices are positions in the new rows.
  enum Kind { Insert, Delete, Repaint } kind;
  int index;
};

// The list box's rows and the new snapshot are both sorted by NameLess, so one
// walk over both finds every row to delete, insert or repaint.
std::vector<RowChange> Compare(const Pane& p, const std::vector<UserRow>& rows, const std::vector<char>& buddy) {
  // `at` counts the new rows placed so far, so it is both the list box index for the next step and
  // the new row's own index. Example with old [A, C] and new [B, C], where A < B < C: A sorts
  // first, giving Delete 0 (at stays 0, since C slides up to 0). B < C gives Insert 0 (at 1). C
  // matches (at 2). Applied in order: [A, C] → [C] → [B, C].
  std::vector<RowChange> changes;
  size_t i = 0, j = 0;
  int at = 0;
  while (i < p.rows.size() || j < rows.size()) {
    // Once the new rows run out, every remaining old row is deleted.
    bool deleteOld = j == rows.size() || (i < p.rows.size() && NameLess(p.rows[i].name, rows[j].name));
    bool insertNew = !deleteOld && (i == p.rows.size() || NameLess(rows[j].name, p.rows[i].name));
    if (deleteOld) {
      changes.push_back({RowChange::Delete, at});
      ++i;
    } else if (insertNew) {
      changes.push_back({RowChange::Insert, at++});
      ++j;
    } else if (p.rows[i].name != rows[j].name) {  // the same user in another spelling
      changes.push_back({RowChange::Delete, at});
      changes.push_back({RowChange::Insert, at++});
      ++i, ++j;
    } else {
      // A matching row is repainted only when its record or its buddy mark changed.
      if (!(p.rows[i].record == rows[j].record) || p.buddy[i] != buddy[j]) changes.push_back({RowChange::Repaint, at});
      ++at, ++i, ++j;
    }
  }
  return changes;
}

void Refresh(Pane& p) {
  // Taken comes before the snapshot, so a change made while the snapshot is taken posts another
  // refresh and is not lost.
  p.refresh->Taken();
  UserListSnapshot snapshot = p.users->Snapshot();
  std::vector<char> buddy(snapshot.rows.size());
  for (size_t i = 0; i < snapshot.rows.size(); ++i)
    buddy[i] = p.buddies && p.buddies->IsBuddy(snapshot.rows[i].name);

  // The selection and top row are read before the list box changes, then restored by name and
  // shifted by the rows that move above the view.
  std::string selected = SelectedUserName(p.window);
  int top = static_cast<int>(SendMessageA(p.list, LB_GETTOPINDEX, 0, 0));
  std::vector<RowChange> changes = Compare(p, snapshot.rows, buddy);
  size_t structural = 0;
  for (const RowChange& c : changes) structural += c.kind != RowChange::Repaint;
  // Example: 9 inserts and deletes exceed kBatchedChanges (8), so redraw is switched off and the
  // whole list is painted once at the end. At 8 or fewer, each change paints on its own and
  // repaints go row by row.
  bool batch = structural > static_cast<size_t>(kBatchedChanges);
  if (batch) SendMessageA(p.list, WM_SETREDRAW, FALSE, 0);
  for (const RowChange& c : changes) {
    if (c.kind == RowChange::Delete) {
      SendMessageA(p.list, LB_DELETESTRING, static_cast<WPARAM>(c.index), 0);
      // Changes run in the order Compare made them, since each index assumes the steps before it
      // were applied.
      if (c.index < top) --top;  // a row above the view left: the view stays where it was
    } else if (c.kind == RowChange::Insert) {
      // The row's position in the new list is the insert index.
      const std::string& name = snapshot.rows[static_cast<size_t>(c.index)].name;
      SendMessageA(p.list, LB_INSERTSTRING, static_cast<WPARAM>(c.index), reinterpret_cast<LPARAM>(name.c_str()));
      if (c.index < top) ++top;
    }
  }
  p.rows = std::move(snapshot.rows);
  p.buddy = std::move(buddy);
  p.ownName = snapshot.ownName;

  // Matching is by SameName, so the selection follows the same user in a new spelling; with no
  // match, LB_SETCURSEL with -1 clears it.
  int selection = -1;
  for (size_t i = 0; i < p.rows.size() && !selected.empty(); ++i)
    if (SameName(p.rows[i].name, selected)) selection = static_cast<int>(i);
  if (snapshot.entries != p.entries) {
    p.entries = snapshot.entries;
    selection = -1;
    top = 0;
    // The last row matching the own name is placed in the middle of the view. Example: own name at
    // row 40 with 20 visible rows gives top 30; a negative result is clamped to 0 below.
    for (size_t i = 0; i < p.rows.size(); ++i)
      if (SameName(p.rows[i].name, p.ownName)) top = static_cast<int>(i) - VisibleRows(p) / 2;
  }
  SendMessageA(p.list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  SendMessageA(p.list, LB_SETTOPINDEX, static_cast<WPARAM>(top < 0 ? 0 : top), 0);
  if (batch) {
    SendMessageA(p.list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(p.list, nullptr, TRUE);
  } else {
    // Repaints are done after the moves, with indices already in the new numbering.
    for (const RowChange& c : changes)
      if (c.kind == RowChange::Repaint) InvalidateRow(p, c.index);
  }
  UpdateStatus(p);
}

UserRowLookOptions LookOptions(const Pane& p) {
  UserRowLookOptions o;
  o.hiliteBuddies = p.look.hiliteBuddies;
  o.clientId = p.look.clientId;
  o.autoAwayMinutes = p.look.autoAwayMinutes;
  o.ownName = p.ownName;
  o.following = p.look.following;
  return o;
}

void DrawRow(const Pane& p, const DRAWITEMSTRUCT& item) {
  // The list box asks with -1 when it has no items (to draw focus); ids past rows are also only
  // given the background.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= p.rows.size()) {
    RowColours colours = ChooseRowColours(p.look, false, false);
    PaintBackground(item.hDC, item.rcItem, colours.background);
    return;
  }
  const UserRow& row = p.rows[item.itemID];
  // The row's look depends on the current time, which is why OnTimer repaints the list
  // periodically.
  UserRowLook look = DescribeUserRow(row, p.buddy[item.itemID] != 0, LookOptions(p), platform::TickMs());
  RowColours colours = ChooseRowColours(p.look, look.highlighted, (item.itemState & ODS_SELECTED) != 0);
  PaintUserRow(item.hDC, item.rcItem, row.name, look, colours);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

void PaintStatus(Pane& p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(p.window, &ps);
  if (p.look.showStatusLine) {
    RECT r;
    GetClientRect(p.window, &r);
    r.bottom = p.statusHeight;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, p.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    r.left += 2;
    DrawTextA(dc, p.status.c_str(), static_cast<int>(p.status.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
  }
  EndPaint(p.window, &ps);
}

void ApplyFont(Pane& p, HFONT font) {
  p.font = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  int height = FontHeight(p.window, p.font);
  p.statusHeight = height + 4;
  SendMessageA(p.list, WM_SETFONT, reinterpret_cast<WPARAM>(p.font), FALSE);
  SendMessageA(p.list, LB_SETITEMHEIGHT, 0, UserRowHeight(height));
  LayOut(p);
  InvalidateRect(p.window, nullptr, TRUE);
}

// The tool tip follows the row under the mouse.
void TrackHover(Pane& p, int x, int y) {
  if (!p.tip) return;
  LRESULT hit = SendMessageA(p.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
  // A nonzero high word means the point lies outside the client area, so it counts as no row.
  int row = HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
  if (row == p.hoverRow) return;
  p.hoverRow = row;
  // On a row change the shown tip is hidden, and the tip is active only with tool tips on and a
  // row under the mouse; the next display asks for fresh text.
  SendMessageA(p.tip, TTM_POP, 0, 0);
  SendMessageA(p.tip, TTM_ACTIVATE, p.look.toolTips && row >= 0, 0);
}

// The list box's replacement procedure: it feeds mouse moves to TrackHover and answers the tool
// tip's text request, which comes to the list box because the tool is registered on it.
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  Pane* p = PaneOf(GetParent(list));
  switch (message) {
    case WM_MOUSEMOVE:
      TrackHover(*p, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    case WM_NOTIFY: {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
      if (info->hdr.hwndFrom == p->tip && info->hdr.code == TTN_GETDISPINFOA) {
        size_t row = static_cast<size_t>(p->hoverRow);
        p->tipText = p->hoverRow >= 0 && row < p->rows.size() ? UserToolTipText(p->rows[row], platform::TickMs())
                                                               : std::string();
        info->lpszText = p->tipText.data();
        return 0;
      }
      break;
    }
  }
  return CallWindowProcA(p->listProc, list, message, wParam, lParam);
}

void CreateToolTip(Pane& p) {
  p.tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0,
                          0, p.window, nullptr, nullptr, nullptr);
  if (!p.tip) return;
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  // TTF_SUBCLASS lets the tool tip see the list box's mouse messages itself; LPSTR_TEXTCALLBACKA
  // makes it ask for the text each time with TTN_GETDISPINFOA.
  tool.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
  tool.hwnd = p.list;
  tool.uId = reinterpret_cast<UINT_PTR>(p.list);
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(p.tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(p.tip, TTM_SETMAXTIPWIDTH, 0, 400);
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA& create) {
  // From here the window owns the pane; WM_NCDESTROY frees it.
  Pane* p = static_cast<std::unique_ptr<Pane>*>(create.lpCreateParams)->release();
  p->window = window;
  // Stored before the list box is made, so any message the child sends during creation already
  // finds the pane.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(p));
  p->list = CreateWindowExA(0, "LISTBOX", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                            0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr,
                            nullptr);
  // Returning -1 fails creation; the pane already stored is freed at WM_NCDESTROY.
  if (!p->list) return -1;
  p->listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(p->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedProcedure<ListProc>)));
  CreateToolTip(*p);
  // The font and row height are set before the first Refresh fills the rows.
  ApplyFont(*p, nullptr);
  p->refresh = std::make_shared<PostedRefresh>(window, kRefreshMessage);
  // The view is attached before the first Refresh, so any change after that snapshot posts a
  // refresh message.
  p->users->SetView(p->refresh);
  if (p->buddies) p->buddies->AddView(p->refresh);
  SetTimer(window, kClockTimer, 1000, nullptr);
  Refresh(*p);
  return 0;
}

void OnDestroy(Pane& p) {
  KillTimer(p.window, kClockTimer);
  // Detaching the view stops the lists from posting to a window that is going away. The test
  // covers a creation that failed before `refresh` was made.
  if (p.refresh) {
    p.users->SetView(nullptr);
    if (p.buddies) p.buddies->RemoveView(p.refresh.get());
  }
  if (p.tip) DestroyWindow(p.tip);
}

void OnCommand(Pane& p, WPARAM wParam) {
  if (LOWORD(wParam) != kListId) return;
  HWND parent = GetParent(p.window);
  WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(p.window));
  // LB_ERR (-1) when nothing is selected; it is passed on to the parent as the row.
  LPARAM row = SendMessageA(p.list, LB_GETCURSEL, 0, 0);
  if (HIWORD(wParam) == LBN_SELCHANGE) {
    UpdateStatus(p);
    // Posted with the pane's control id so the parent can tell panes apart.
    PostMessageA(parent, kUserListSelected, id, row);
  } else if (HIWORD(wParam) == LBN_DBLCLK) {
    PostMessageA(parent, kUserListOpened, id, row);
  }
}

void OnTimer(Pane& p) {
  UpdateStatus(p);
  if (++p.ticks % kIdleRepaintSeconds == 0) InvalidateRect(p.list, nullptr, FALSE);  // idle icons come with time
}

LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_CREATE comes before GWLP_USERDATA is set, so it is handled before the pane lookup.
  if (message == WM_CREATE) {
    // Memory running out while the pane is made fails its creation (WM_NCDESTROY
    // frees what was made); an exception must not unwind into the system's code.
    try {
      return OnCreate(window, *reinterpret_cast<CREATESTRUCTA*>(lParam));
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  Pane* p = PaneOf(window);
  // Messages before WM_CREATE, or after WM_NCDESTROY cleared the pointer, get the default
  // handling.
  if (!p) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case kRefreshMessage:
      Refresh(*p);
      return 0;
    case WM_SIZE:
      LayOut(*p);
      return 0;
    case WM_SETFONT:
      ApplyFont(*p, reinterpret_cast<HFONT>(wParam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(p->font);
    case WM_PAINT:
      PaintStatus(*p);
      return 0;
    case WM_ERASEBKGND:
      // The status strip is filled in PaintStatus and the list box covers the rest, so erasing
      // would only cause flicker.
      return 1;
    case WM_DRAWITEM:
      DrawRow(*p, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      OnCommand(*p, wParam);
      return 0;
    case WM_CTLCOLORLISTBOX:
      // Gives the list box's empty area the same background as an unselected, unhighlighted row.
      SetDCBrushColor(reinterpret_cast<HDC>(wParam), ChooseRowColours(p->look, false, false).background);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    case WM_TIMER:
      OnTimer(*p);
      return 0;
    case WM_SETFOCUS:
      // Focus given to the pane is handed on to the list box.
      SetFocus(p->list);
      return 0;
    case WM_DESTROY:
      OnDestroy(*p);
      return 0;
    case WM_NCDESTROY:
      // Cleared before deleting, so any later message sees no pane.
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete p;
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterPaneClass() {
  // Registered once per process; a class already registered counts as success.
  static bool registered = false;
  if (registered) return true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = GuardedProcedure<PaneProc>;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return registered;
}

}  // namespace

UserListLook UserListLookFromOptions() {
  UserListLook look;
  // Without an app record the default look is used.
  if (!AppRecordExists()) return look;
  const Options& o = App().options;
  look.showStatusLine = o.ShowUserList != 0;
  look.hiliteBuddies = o.HiliteBud != 0;
  look.clientId = o.ClientID != 0;
  look.toolTips = o.ToolTip != 0;
  look.autoAwayMinutes = o.AutoAway;
  look.textColour = o.LbFg;
  look.backColour = o.LbBg;
  look.highTextColour = o.HighF;
  look.highBackColour = o.HighB;
  return look;
}

HWND CreateUserListControl(HWND parent, int id, UserList& users, BuddyList* buddies) {
  if (!RegisterPaneClass()) return nullptr;
  auto pane = std::make_unique<Pane>();
  pane->users = &users;
  pane->buddies = buddies;
  // The pane's pointer goes in as the creation parameter; OnCreate takes ownership. If the window
  // fails before WM_CREATE, the unique_ptr still owns the pane and frees it here.
  return CreateWindowExA(WS_EX_CONTROLPARENT, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), &pane);
}

HWND UserListBox(HWND pane) {
  Pane* p = PaneOf(pane);
  return p ? p->list : nullptr;
}

void SetUserListLook(HWND pane, const UserListLook& look) {
  Pane* p = PaneOf(pane);
  if (!p) return;
  p->look = look;
  // Lays out again because the new look may show or hide the status line.
  LayOut(*p);
  InvalidateRect(pane, nullptr, TRUE);
  InvalidateRect(p->list, nullptr, TRUE);
}

std::string SelectedUserName(HWND pane) {
  Pane* p = PaneOf(pane);
  const UserRow* row = p ? SelectedRow(*p) : nullptr;
  return row ? row->name : std::string();
}

std::string UserListStatusText(HWND pane) {
  Pane* p = PaneOf(pane);
  return p ? p->status : std::string();
}

void RefreshUserList(HWND pane) {
  // Refreshes at once on the calling thread instead of waiting for a posted message.
  if (Pane* p = PaneOf(pane)) Refresh(*p);
}
