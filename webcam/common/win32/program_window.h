#pragma once
// What the webcam programs' dialogs share: the system menu's "Stay On Top"
// and About entries, the About box, and sizing a window to a client area.
#include <windows.h>

#include "webcam/common/control_call.h"

// Adds "Stay On Top" (checked) and, after a separator, "About <program>"
// followed by another separator, before the last item of the window's system
// menu, and makes the window top-most.
void AddProgramMenu(HWND window, const char* program);
// Handles the two entries of a WM_SYSCOMMAND; true when it was one of them.
bool OnProgramMenu(HWND window, WPARAM command, const char* program);

// The rectangle of a dialog's control in the dialog's client coordinates.
ClientRect ControlRect(HWND dialog, int id);
void MoveControl(HWND dialog, int id, const ClientRect& rect);
// Sizes the window, without moving it, to the given client area.
void SizeClientArea(HWND window, int width, int height);

// Runs the thread's messages for the modeless `dialog` (its keys included)
// until the dialog posts the quit message.
void RunDialogMessages(HWND dialog);

// The build date, shown in the About box.
inline constexpr char kBuildDate[] = __DATE__;
