#pragma once
// The main menu as a table of entries (caption, command, kind), the
// accelerator keys of the main window and the captions the menu shows.
#include <string>
#include <vector>

enum class MenuKind {
  Item,
  Check,     // an item with a check mark
  Radio,     // one of a group of radio items
  Separator,
  SubMenu,   // opens a sub-menu; the entries up to its EndSubMenu belong to it
  EndSubMenu,
};

struct MenuEntry {
  MenuKind kind;
  const char* caption;       // with its '&' mnemonic
  int command;               // 0 for separators and sub-menus
  const char* shortCaption;  // top-level menus only: the caption of a narrow window
};

// The main menu: top-level sub-menus "&Yahoo" ... "&?" with every entry, in
// order. Commands are those of ui/commands.h.
const std::vector<MenuEntry>& MainMenuTable();

// A key of the accelerator table. Key codes are the platform's virtual keys.
struct Accelerator {
  int key;
  bool ctrl;
  bool alt;
  int command;
  const char* keyText;  // as the menu shows it after a tab: "Ctrl+L", "F5"
};
// The 21 keys active for the main window.
const std::vector<Accelerator>& AcceleratorTable();

// The caption a menu entry shows: its own caption, followed by a tab and the
// key when an accelerator leads to its command.
std::string MenuCaption(const MenuEntry& entry);
// The caption of a top-level menu, long or short.
const char* TopLevelCaption(const MenuEntry& entry, bool narrow);
// True when a window `windowWidth` pixels wide cannot show the long captions,
// which need `longCaptionsWidth` pixels.
bool UseShortCaptions(int windowWidth, int longCaptionsWidth);

// The entry of a command, or nullptr.
const MenuEntry* FindMenuEntry(int command);

// Virtual-key codes used by the table.
inline constexpr int kKeyUp = 0x26, kKeyDown = 0x28, kKeyLeft = 0x25, kKeyRight = 0x27;
inline constexpr int kKeyF2 = 0x71;  // F2 .. F12 follow
