#pragma once
// The ignore dialog: the ignore list with its count, a name box to add or
// remove names (filled with the selected user, or with names imported from
// a file), the days a new ignore lasts, Remove All, and the import of a list
// from a file. Closing it stores the days in [Options] ExpireIgnore and saves
// the list when it changed.
#include <windows.h>

#include <string>

class ChatFilters;

// Control identifiers, for tests.
enum IgnoreDialogId : int {
  kIgnoreNameId = 1301,      // the name box (a drop-down of imported names)
  kIgnoreDaysId = 1302,      // "This ignore will last for" ... " &Days"
  kIgnoreAddId = 1303,       // "St&art Ignoring This User"
  kIgnoreRemoveId = 1304,    // "St&op Ignoring This User"
  kIgnoreListId = 1305,      // the ignored names
  kIgnoreCountId = 1306,     // "Number of users ignored: N"
  kIgnoreRemoveAllId = 1307, // "Remove All"
  kIgnoreFileId = 1308,      // "Import Ignore List:" file name
  kIgnoreBrowseId = 1309,    // "..."
  kIgnoreImportId = 1310,    // "Import Ignore List"
  kIgnoreSkipKnownId = 1311, // "&Skip Ignored": drops the box's names that are ignored already
};

// The most days the days box takes.
inline constexpr int kMaxIgnoreDays = 9999;

// Runs the dialog modally. `name` fills the name box; `days` is the initial
// duration (ExpireIgnore). Returns the days the box held when it closed.
int RunIgnoreDialog(HWND owner, ChatFilters& filters, const std::string& name, int days);
