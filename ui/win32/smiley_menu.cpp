/*
 * Shows a tool window of smiley buttons that types a smiley's code into an input line.
 * OpenSmileyMenu records the target input, then builds the window or raises the open one. A button
 * click replaces the edit's selection with that entry's code, and the window closes unless Keep
 * Open is checked. WM_DESTROY clears g_menu, so the next open builds a new window.
 */
#include "ui/win32/smiley_menu.h"

#include <string>

#include "core/display_recognisers.h"
#include "ui/win32/display_ids.h"
#include "ui/win32/smiley_font.h"

namespace {

const char kMenuClass[] = "CorvelleSmileys:class";
constexpr int kButton = 34, kGap = 2, kColumns = 8;

struct MenuState {
  HWND window = nullptr;
  HWND input = nullptr;
};
MenuState g_menu;

// The edit control that takes the text: the input line itself or the edit
// box inside an editable combo box.
HWND EditOf(HWND input) {
  // A GetClassNameA failure leaves the name empty, so the input itself is used.
  char name[32] = {};
  GetClassNameA(input, name, sizeof name);
  if (lstrcmpiA(name, "ComboBox") == 0)
    if (HWND child = GetWindow(input, GW_CHILD)) return child;
  return input;
}

void Insert(int entry) {
  HWND edit = EditOf(g_menu.input);
  if (!IsWindow(edit)) return;
  std::string code(SmileyCode(entry));
  // TRUE makes the replacement undoable; focus then returns to the input line so typing continues
  // there.
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(code.c_str()));
  SetFocus(g_menu.input);
  if (SendDlgItemMessageA(g_menu.window, IDC_SMILEY_KEEP, BM_GETCHECK, 0, 0) != BST_CHECKED)
    DestroyWindow(g_menu.window);
}

void CreateButtons(HWND window) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kSmileyCount; ++i) {
    char glyph[2] = {SmileyAt(SmileyCode(i), true).glyph, 0};
    // Buttons fill rows of eight, 36 pixels apart inside a 2-pixel margin: entry 9 is column 1,
    // row 1, so x = 2 + 1 * 36 = 38 and y = 38.
    int x = kGap + (i % kColumns) * (kButton + kGap), y = kGap + (i / kColumns) * (kButton + kGap);
    HWND button = CreateWindowExA(0, "BUTTON", glyph, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, kButton, kButton,
                                  window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SMILEY_FIRST + i)), instance,
                                  nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(SmileyMenuFont()), FALSE);
  }
  // The check box takes the column right of the grid, x = 2 + 8 * 36 = 290, and spans two button
  // rows, 2 * 34 + 2 = 70 pixels.
  int x = kGap + kColumns * (kButton + kGap);
  HWND keep = CreateWindowExA(0, "BUTTON", "&Keep\nOpen", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_MULTILINE, x, kGap,
                              70, 2 * kButton + kGap, window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SMILEY_KEEP)), instance, nullptr);
  SendMessageA(keep, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // Only button identifiers insert; other commands, such as the check box's, are consumed with
      // no action.
      if (id >= IDC_SMILEY_FIRST && id < IDC_SMILEY_FIRST + kSmileyCount) Insert(id - IDC_SMILEY_FIRST);
      return 0;
    }
    case WM_DESTROY:
      g_menu = MenuState{};
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool SmileyMenuAvailable() { return SmileyFontInstalled(); }

HWND OpenSmileyMenu(HWND owner, HWND inputLine) {
  g_menu.input = inputLine;
  if (g_menu.window) {
    // Reopening only retargets the input and raises the window; its position and Keep Open state
    // stay as they were.
    SetWindowPos(g_menu.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return g_menu.window;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  if (!GetClassInfoA(instance, kMenuClass, &wc)) {
    wc.lpfnWndProc = MenuProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMenuClass;
    if (!RegisterClassA(&wc)) return nullptr;
  }
  // Client area: the 290-pixel grid plus 72 for the check box, 362 wide, by two button rows, 74
  // high; AdjustWindowRectEx turns it into the outer size.
  RECT client{0, 0, kGap + kColumns * (kButton + kGap) + 72, kGap + 2 * (kButton + kGap)};
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&client, style, FALSE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  int width = client.right - client.left, height = client.bottom - client.top;
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);  // against the task bar
  g_menu.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass,
                                  "You can use CTRL+S to popup this smiley face menu", style, work.right - width,
                                  work.bottom - height, width, height, owner, nullptr, instance, nullptr);
  if (!g_menu.window) return nullptr;
  CreateButtons(g_menu.window);
  // Shown without activation, so focus stays where it was.
  ShowWindow(g_menu.window, SW_SHOWNOACTIVATE);
  return g_menu.window;
}
