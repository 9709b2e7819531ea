#pragma once
// The main window's away status: the Away menu, the custom away message
// dialog, the automatic away and resend timers (4 and 5), away when
// minimized, the resets of the chat connection and of each room entry, and
// the away and way commands on the typed line's route.
#include <windows.h>

#include "session/command_table.h"
#include "session/send_line.h"

struct MainWindowState;

// Posted by the away status when it changed: the window follows its timers.
inline constexpr UINT kMsgAwayChanged = WM_USER + 110;

// Makes the window's away status once the program graph exists and the
// start-up settings are read; installs its menu commands and follows the
// client's connection and room entries. Before the typed line's route, which
// takes its hook and commands.
void CreateMainAway(MainWindowState& state);
// After the typed line's route is gone.
void DestroyMainAway(MainWindowState& state);
// What the typed line's route needs: the hook and the "away" and "way" commands.
AwayHook& MainAwayHook(MainWindowState& state);
void RegisterMainAwayCommands(MainWindowState& state, CommandTable& table);
// The window's messages the away status takes: its timers and kMsgAwayChanged
// (true: handled), and a minimize or restore (WM_SIZE, left to the window too).
bool OnMainAwayMessage(MainWindowState& state, UINT message, WPARAM wParam, LPARAM lParam);
