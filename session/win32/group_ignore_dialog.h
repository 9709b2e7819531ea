#pragma once
// The group ignore dialog: where the group list and its never-ignore list
// come from (a file or an "http://" address), how old an entry may be, the
// start-up load, "&Reload Now" with its status line, and the group list as
// loaded ("The Lame List"). Closing it stores the fields.
#include <windows.h>

class ChatFilters;
class IniFile;

// Control identifiers, for tests.
enum GroupIgnoreDialogId : int {
  kGroupListId = 1601,    // "Load &Ignore list from:"
  kGroupVetoId = 1602,    // "Load '&Never Ignore' list from:"
  kGroupDaysId = 1603,    // "&Skip ignores that are more than" ... "days old."
  kGroupAutoId = 1604,    // "&Autoload at startup"
  kGroupReloadId = 1605,  // "&Reload Now"
  kGroupStatusId = 1606,  // the status line
  kGroupNamesId = 1607,   // "The Lame List"
};

// Runs the dialog modally. Its fields are stored (record and `ini`) by
// "&Reload Now", which then reloads the lists, and on close. Failures of an
// HTTP exchange are reported in `chatWindow`'s display.
void RunGroupIgnoreDialog(HWND owner, ChatFilters& filters, const IniFile& ini, HWND chatWindow);
