/*
 * Turns the portable menu table into the Win32 menu bar and the accelerator table, and keeps the
 * bar in step with the command handlers. BuildMainMenu walks the table once, keeping a stack of
 * open pop-ups that SubMenu entries push and EndSubMenu entries pop. UpdateMenuStates greys and
 * checks the items of one pop-up from the handlers. The top-level SubMenu entries, gathered once,
 * supply both the captions that SetMenuCaptionsNarrow swaps and the texts that
 * LongMenuCaptionsWidth measures. g_narrow records which captions the bar shows.
 */
#include "ui/win32/main_menu_win32.h"

#include <string>
#include <vector>

#include "ui/menu_table.h"

namespace {

// Process-wide, so it describes only the bar that BuildMainMenu built last.
bool g_narrow = false;

const std::vector<const MenuEntry*>& TopLevelEntries() {
  static const std::vector<const MenuEntry*> entries = [] {
    std::vector<const MenuEntry*> top;
    int depth = 0;
    for (const MenuEntry& e : MainMenuTable()) {
      // `depth++ == 0` keeps only the sub-menus opened at depth 0. For Sub A, Sub B, End, End, Sub
      // C, End, the entries A and C are kept and B is not.
      if (e.kind == MenuKind::SubMenu && depth++ == 0) top.push_back(&e);
      if (e.kind == MenuKind::EndSubMenu) --depth;
    }
    return top;
  }();
  return entries;
}

}  // namespace

HMENU BuildMainMenu() {
  HMENU bar = CreateMenu();
  // The stack of menus being filled, with the bar at the bottom. The size check at EndSubMenu
  // keeps an unmatched end from popping the bar.
  std::vector<HMENU> open{bar};
  for (const MenuEntry& e : MainMenuTable()) {
    HMENU current = open.back();
    switch (e.kind) {
      case MenuKind::SubMenu: {
        HMENU sub = CreatePopupMenu();
        AppendMenuA(current, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), e.caption);
        open.push_back(sub);
        break;
      }
      case MenuKind::EndSubMenu:
        if (open.size() > 1) open.pop_back();
        break;
      case MenuKind::Separator:
        AppendMenuA(current, MF_SEPARATOR, 0, nullptr);
        break;
      case MenuKind::Item:
      case MenuKind::Check:
      case MenuKind::Radio: {
        std::string caption = MenuCaption(e);
        AppendMenuA(current, MF_STRING, e.command, caption.c_str());
        // Radio items get the round check mark; Check items keep the default tick, which
        // UpdateMenuStates sets later.
        if (e.kind == MenuKind::Radio) {
          MENUITEMINFOA info{};
          info.cbSize = sizeof info;
          info.fMask = MIIM_FTYPE;
          info.fType = MFT_STRING | MFT_RADIOCHECK;
          SetMenuItemInfoA(current, e.command, FALSE, &info);
        }
        break;
      }
    }
  }
  g_narrow = false;
  return bar;
}

void UpdateMenuStates(HMENU popup, const CommandHandlers& handlers) {
  int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    UINT id = GetMenuItemID(popup, i);
    // GetMenuItemID returns -1 for an item that opens a sub-menu.
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and sub-menus
    EnableMenuItem(popup, id, MF_BYCOMMAND | (handlers.Has(static_cast<int>(id)) ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(popup, id, MF_BYCOMMAND | (handlers.Checked(static_cast<int>(id)) ? MF_CHECKED : MF_UNCHECKED));
  }
}

// Top-level items are addressed by position, so the i-th entry in the list must be the bar's i-th
// item, which is how BuildMainMenu lays them out. With no menu, or no change of mode, it returns
// false and the bar is left untouched.
bool SetMenuCaptionsNarrow(HMENU menu, bool narrow) {
  if (!menu || narrow == g_narrow) return false;
  const auto& top = TopLevelEntries();
  for (size_t i = 0; i < top.size(); ++i) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(TopLevelCaption(*top[i], narrow));
    SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
  }
  g_narrow = narrow;
  return true;
}

int LongMenuCaptionsWidth(HWND window) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  int width = 0;
  for (const MenuEntry* e : TopLevelEntries()) {
    std::string text;
    // Ampersands mark mnemonics and are not drawn, so they are left out of the measured text.
    for (const char* p = e->caption; *p; ++p)
      if (*p != '&') text += *p;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    width += size.cx + 2 * GetSystemMetrics(SM_CXEDGE) + 12;  // the item's own margins
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  DeleteObject(font);
  return width;
}

HACCEL CreateMainAccelerators() {
  std::vector<ACCEL> keys;
  // Each key is a virtual key with Ctrl and Alt taken from the table; Shift is never set.
  for (const Accelerator& a : AcceleratorTable())
    keys.push_back({static_cast<BYTE>(FVIRTKEY | (a.ctrl ? FCONTROL : 0) | (a.alt ? FALT : 0)),
                    static_cast<WORD>(a.key), static_cast<WORD>(a.command)});
  return CreateAcceleratorTableA(keys.data(), static_cast<int>(keys.size()));
}
