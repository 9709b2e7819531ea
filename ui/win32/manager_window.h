#pragma once
// The manager window ("CorvelleMgr:class"): hidden and off-screen, it stands
// for the program's secondary windows on the task bar while any is open. A
// secondary window reports its opening and closing with application message
// 100 (first parameter +1 or -1) and makes itself the last active one with
// SetLastSecondaryWindow.
#include <windows.h>

inline constexpr char kManagerClass[] = "CorvelleMgr:class";

// Registers (or unregisters) the class: 4 bytes of window data, arrow cursor.
bool RegisterManagerClass(bool start);
HWND CreateManagerWindow(HWND owner);
void SetLastSecondaryWindow(HWND manager, HWND secondary);
// The count of open secondary windows.
int ManagerWindowCount(HWND manager);
