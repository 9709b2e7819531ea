#pragma once
#include <windows.h>

#include <string>

// Creates the main window (dialog 127 of class "Corvelle:class") with the show
// state given at start and the accelerator table of its keys, and runs the
// message loop until the window is gone. A transcript named on the command
// line opens in the transcript viewer with the main window hidden. False when
// the window could not be created.
bool RunMainWindow(int showState, const std::string& transcript);

// Creates the main window without running the loop; nullptr on failure.
HWND CreateMainWindow(int showState, const std::string& transcript);
// The main window while it exists, else nullptr.
HWND MainWindowHandle();

// The message loop: records Scroll Lock, zooms the display on Ctrl+wheel,
// gives each message to the accelerators, then to the active window's dialog
// navigation, then dispatches it. Destroys the main window, if it still
// exists, when the loop ends.
void RunMessageLoop(HACCEL accelerators);
// One message's way before dispatch (Scroll Lock, zoom, accelerators, dialog
// navigation); true when it was consumed there.
bool PreTranslateMainMessage(MSG& msg, HACCEL accelerators);

// True when the last close had to leave workers running (their state was left
// alone rather than freed).
bool WorkersOutlivedClose();
