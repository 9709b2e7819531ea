// Placing the main window's panes from the portable layout, the splitter
// between the chat display and the list column, full screen and the menu bar.
#include <windows.h>

#include "core/app_record.h"
#include "core/clock_text.h"
#include "core/settings.h"
#include "ui/layout_settings.h"
#include "ui/pane_layout.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/record_handles.h"
#include "ui/win32/resource.h"

namespace {

// The controls of each fixed pane, left to right, with their widths in pixels
// (0: the rest of the row).
struct RowControl {
  int id;
  int width;
};
// The widths add up to the fixed part of the row; IDC_ROOM, with width 0, takes whatever the
// pane's width leaves over.
constexpr RowControl kToolBarRow[] = {
    {IDC_USERS, 44},  {IDC_BUDDIES, 54}, {IDC_SCROLL, 44}, {IDC_BOLD, 34},  {IDC_ITALIC, 36}, {IDC_UNDERLINE, 60},
    {IDC_COLOR, 38},  {IDC_FADE, 34},    {IDC_COLOUR_LIST, 44}, {IDC_FACE, 36}, {IDC_MIN, 30}, {IDC_MED, 30},
    {IDC_MAX, 30},    {IDC_PREV, 32},    {IDC_ROOM, 0},    {IDC_PAGE_UP, 24}, {IDC_PAGE_DOWN, 24},
    {IDC_LINE_COUNTER, 44},
};
constexpr RowControl kInputRow[] = {{IDC_SPEAK, 50}, {IDC_THINK, 50}, {IDC_EMOTE, 50}, {IDC_INPUT_LINE, 0}};
constexpr int kToolBarHeight = 24;
constexpr int kMarqueeHeight = 18;
constexpr int kFootRowHeight = 22;
constexpr int kDefaultListWidth = 170;
// The widest texts of the column's foot, measured in the controls' font: the
// button's caption with a four-digit count and each clock at its widest.
const char kWidestIgnoreCaption[] = "Ignore (9999)";
const char kWidestDateClock[] = "Wed, May 30 12:59.PM  @999";
const char kWidestTimeClock[] = "00:00:00  @999";
constexpr int kButtonMargins = 12;  // the button's edges and the space around its caption
constexpr int kClockMargins = 4;

// The input row's height follows the input line's own height, so a larger font gives a taller row.
int InputLineHeight(HWND window) {
  RECT r;
  GetWindowRect(GetDlgItem(window, IDC_INPUT_LINE), &r);  // a drop-down list: the edit part
  return r.bottom - r.top + 2;
}

// Fixed widths come first and the remainder goes to the control with width 0. In a 500-pixel input
// row, 150 pixels go to the three buttons and 350 to the input line. If the fixed widths exceed
// the pane, the rest is 0. An empty rectangle still places every control, but hides it.
template <size_t N>
void PlaceRow(HDWP& batch, HWND window, const RowControl (&row)[N], const LayoutRect& rect) {
  int fixed = 0;
  for (const RowControl& c : row) fixed += c.width;
  int rest = rect.Width() - fixed;
  if (rest < 0) rest = 0;
  int x = rect.left;
  const bool shown = !rect.Empty();
  for (const RowControl& c : row) {
    int w = c.width ? c.width : rest;
    HWND control = GetDlgItem(window, c.id);
    // A drop-down combo box is given room for its list below the edit part.
    int h = c.id == IDC_INPUT_LINE || c.id == IDC_COLOUR_LIST ? rect.Height() + 200 : rect.Height();
    batch = DeferWindowPos(batch, control, nullptr, x, rect.top, w, h,
                           SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    x += w;
  }
}

void Place(HDWP& batch, HWND control, const LayoutRect& rect) {
  batch = DeferWindowPos(batch, control, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | (rect.Empty() ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
}

// Measures in the control's own font, selected into its DC and restored afterwards; a control
// without a font is measured in the DC's default font. Returns 0 when no DC is available.
int TextWidth(HWND control, const char* text) {
  HDC dc = GetDC(control);
  if (!dc) return 0;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

// The width the clock field needs in the [Options] Meter mode in force; 0
// when it shows no clock.
int ClockWidth(HWND window, int meterMode) {
  if (!IsClockMode(meterMode)) return 0;
  // Any clock mode other than the date clock is sized by the shorter, time-only sample.
  const char* widest = meterMode == kMeterDateClock ? kWidestDateClock : kWidestTimeClock;
  return TextWidth(GetDlgItem(window, IDC_CLOCK), widest) + kClockMargins;
}

// Built afresh from the window and [Options] on every call, so the layout, the cursor hit test and
// the splitter drag all work from the same geometry.
LayoutInput CurrentLayoutInput(MainWindowState& s) {
  const Options& o = App().options;
  RECT client;
  GetClientRect(s.window, &client);
  LayoutInput in;
  in.width = client.right;
  in.height = client.bottom;
  in.order = PaneOrderOf(o.LaySeq);
  in.lineSpace = LineSpaceSetting(o.LineSpace);
  in.marqueeHeight = o.ShowMarquee ? kMarqueeHeight : 0;
  in.toolBarHeight = kToolBarHeight;
  in.inputHeight = InputLineHeight(s.window);
  in.buttonsHeight = 0;  // no user buttons are defined
  in.fullScreen = o.FullScreen != 0;
  in.frameWidth = GetSystemMetrics(SM_CXSIZEFRAME);
  in.frameHeight = GetSystemMetrics(SM_CYSIZEFRAME);
  in.showUserList = o.ShowUserList != 0;
  // A SplitterPosn that is not positive gives the list column its default width of 170 pixels.
  in.listWidth = o.SplitterPosn > 0 ? o.SplitterPosn : kDefaultListWidth;
  in.listLeft = o.SplitterLeft != 0;
  in.upperListHeight = o.SplitterHPos;
  in.footRowHeight = kFootRowHeight;
  // Sized for a four-digit count, so the button keeps its width as the count grows.
  in.ignoreWidth = TextWidth(GetDlgItem(s.window, IDC_IGNORE), kWidestIgnoreCaption) + kButtonMargins;
  in.clockWidth = ClockWidth(s.window, o.Meter);
  return in;
}

}  // namespace

// Nothing is placed while the window is minimised. All moves go through one deferred batch so the
// panes change together, the GDI batch limit is raised for the duration and then restored, and the
// whole client area is invalidated afterwards.
void LayOutPanes(MainWindowState& s) {
  if (!s.window || IsIconic(s.window)) return;
  const Layout layout = ComputeLayout(CurrentLayoutInput(s));
  const DWORD batchLimit = GdiSetBatchLimit(256);
  HDWP batch = BeginDeferWindowPos(32);
  Place(batch, GetDlgItem(s.window, IDC_MARQUEE), layout.Of(Pane::Marquee));
  if (s.display) Place(batch, s.display, layout.Of(Pane::ChatWindow));
  PlaceRow(batch, s.window, kToolBarRow, layout.Of(Pane::ToolBar));
  PlaceRow(batch, s.window, kInputRow, layout.Of(Pane::InputLine));
  Place(batch, GetDlgItem(s.window, IDC_USER_LIST), layout.userList);
  Place(batch, GetDlgItem(s.window, IDC_SECOND_LIST), layout.secondList);
  Place(batch, GetDlgItem(s.window, IDC_IGNORE), layout.ignoreButton);
  Place(batch, GetDlgItem(s.window, IDC_CLOCK), layout.clock);
  if (batch) EndDeferWindowPos(batch);
  GdiSetBatchLimit(batchLimit);
  InvalidateRect(s.window, nullptr, TRUE);
}

// While a drag is under way the splitter cursor stays even when the pointer leaves the grip;
// otherwise it is set only for a point inside the grip's half-open rectangle. False leaves the
// cursor to the caller.
bool OnSplitterCursor(MainWindowState& s) {
  POINT at;
  GetCursorPos(&at);
  ScreenToClient(s.window, &at);
  const Layout layout = ComputeLayout(CurrentLayoutInput(s));
  const LayoutRect& grip = layout.splitter;
  if (!s.draggingSplitter && (grip.Empty() || at.x < grip.left || at.x >= grip.right || at.y < grip.top || at.y >= grip.bottom))
    return false;
  SetCursor(RecordCursorHandle(kCursorSplitter));
  return true;
}

bool OnSplitterMouse(MainWindowState& s, UINT message, LPARAM lParam) {
  // Cast to short so that positions left of or above the client area, which arrive while the mouse
  // is captured, stay negative.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN: {
      const LayoutRect& grip = ComputeLayout(CurrentLayoutInput(s)).splitter;
      if (grip.Empty() || x < grip.left || x >= grip.right || y < grip.top || y >= grip.bottom) return false;
      s.draggingSplitter = true;
      // The grab offset keeps the grip where the user took it. Grabbing 3 pixels into a grip at
      // x=400 and moving to x=450 puts the grip's left edge at 447.
      s.splitterGrabOffset = x - grip.left;
      SetCapture(s.window);
      return true;
    }
    case WM_MOUSEMOVE:
      if (!s.draggingSplitter) return false;
      // The option changes live during the drag, but it is written to the file only when the drag
      // ends.
      App().options.SplitterPosn = ListWidthForSplitterAt(x - s.splitterGrabOffset, CurrentLayoutInput(s));
      LayOutPanes(s);
      return true;
    case WM_LBUTTONUP:
    // Losing capture also ends the drag and saves the position. ReleaseCapture is called only on
    // the button's release, because in the other case capture is already gone.
    case WM_CAPTURECHANGED:
      if (!s.draggingSplitter) return false;
      s.draggingSplitter = false;
      if (message == WM_LBUTTONUP) ReleaseCapture();
      WriteIniInt("Options", "SplitterPosn", App().options.SplitterPosn);
      return true;
  }
  return false;
}

void ApplyFullScreen(MainWindowState& s, bool on) {
  App().options.FullScreen = on ? 1 : 0;
  LONG style = GetWindowLongA(s.window, GWL_STYLE);
  // The style before full screen is saved only when none is held and restored only when one is, so
  // repeated calls with the same value leave the style alone. SWP_FRAMECHANGED below makes the
  // frame change take effect.
  if (on && !s.styleBeforeFullScreen) {
    s.styleBeforeFullScreen = style;
    SetWindowLongA(s.window, GWL_STYLE, style & ~(WS_CAPTION | WS_THICKFRAME));
    ShowWindow(s.window, SW_MAXIMIZE);
  } else if (!on && s.styleBeforeFullScreen) {
    SetWindowLongA(s.window, GWL_STYLE, s.styleBeforeFullScreen);
    s.styleBeforeFullScreen = 0;
  }
  SetWindowPos(s.window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  LayOutPanes(s);
}

void ApplyTopMenu(MainWindowState& s) {
  SetMenu(s.window, App().options.TopMenu ? s.menu : nullptr);
  HMENU system = GetSystemMenu(s.window, FALSE);
  // The item is deleted before it may be appended again, so switching the menu bar off twice still
  // leaves a single entry.
  DeleteMenu(system, kSysCmdShowMenu, MF_BYCOMMAND);
  // With the menu bar hidden, the system menu brings it back.
  if (!App().options.TopMenu) AppendMenuA(system, MF_STRING, kSysCmdShowMenu, "Show the &Menu");
  DrawMenuBar(s.window);
}
