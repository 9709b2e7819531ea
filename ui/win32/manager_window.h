#pragma once
// The manager window ("CorvelleMgr:class"): hidden and off-screen, it stands
// for the program's secondary windows on the task bar while any is open. A
// secondary window reports its opening and closing with application message
// 100 (first parameter +1 or -1) and makes itself the last active one with
// SetLastSecondaryWindow.
#include <windows.h>

inline constexpr char kManagerClass[] = "CorvelleMgr:class";

// The class's procedure; the class has one pointer of window data (the last
// active secondary window) and the arrow cursor.
LRESULT CALLBACK ManagerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr int kManagerWindowExtra = sizeof(LONG_PTR);
HWND CreateManagerWindow();
void SetLastSecondaryWindow(HWND manager, HWND secondary);
