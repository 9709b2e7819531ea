#pragma once
// The notification-area icon of the main window (present while [Options]
// MinTo is 1). Its mouse messages arrive as application message 5.
#include <windows.h>

void AddTrayIcon(HWND window);
void RemoveTrayIcon(HWND window);
bool TrayIconShown();
// Application message 5: left button down hides the main window when it is
// active and visible and shows it otherwise; right button up opens the small
// menu "&Buds", "&Show", "&Hide", "&Close". `buddiesAvailable` enables "&Buds".
void OnTrayMessage(HWND window, LPARAM mouseMessage, bool buddiesAvailable);
