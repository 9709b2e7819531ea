#pragma once
// The Connection dialog ("&Connection..." in the Options menu): the proxy
// settings and the connection retries. OK checks the fields, puts the
// settings in force for every thread and writes them.
#include <windows.h>

// Runs the dialog modally; true when the user confirmed and the settings
// were saved.
bool RunConnectionDialog(HWND owner);
