#pragma once
// The chat displays over the window controls: a rich edit control (kinds 1 to
// 3) or the plain edit control (kind 0). A display is registered under its
// control and under the window that holds it, and writes its lines on the
// user-interface thread: a worker's line joins a queue whole, so lines never
// interleave, and a line for a display whose control is gone is dropped. A
// worker that finds the queue full waits until it has gone in, never sending
// the control's thread a message, so keys typed meanwhile wait at most one
// insertion.
//
// Painting stays off while lines arrive; a repaint timer shows what arrived at
// most about 30 times a second, and once more when the stream goes quiet.
#include <windows.h>

#include <cstdint>

#include "ui/display_library.h"

// Display control identifiers: the main display and the ones whose colours
// are corrected for contrast.
inline constexpr int kMainDisplayId = 1020;

// Creates a display of the kind chosen at start-up as child `id` of `parent`
// with the extended style `extendedStyle`, and applies `background` (-1 keeps
// the scheme's background). When the control cannot be created the user may
// try again; for the main display a refusal falls back to the plain edit
// control. nullptr when no display could be made.
HWND CreateDisplay(HWND parent, int id, DWORD extendedStyle, COLORREF background);
// The same chain starting with `kind` instead of the start-up choice.
HWND CreateDisplayFrom(HWND parent, int id, DWORD extendedStyle, COLORREF background, DisplayKind kind);
// One attempt at a display of `kind`; nullptr when the control cannot be made.
HWND CreateDisplayOfKind(HWND parent, int id, DWORD extendedStyle, COLORREF background, DisplayKind kind);

// The kind of a display control.
DisplayKind DisplayKindOf(HWND control);
// Shows the end of the display now (application message 10: when [Options]
// Scroll is on and the display is not paused).
void ScrollDisplayToEnd(HWND control);
// Resumes a paused display whose pause has ended (timer 21 of the main window).
void ResumeDisplay(HWND control);
// Paints what arrived and scrolls as the rules say, at once (tests, benchmarks).
void FlushDisplay(HWND control);
// Empties the display ("&Clear Screen").
void ClearDisplay(HWND control);
// Names the input line of the window that holds the display. The one-shot
// focus-back flag (slot 13 of that window's connection slot record) is taken
// by the next left click in the display; when the click selected nothing the
// keyboard focus then goes to `input`.
void SetDisplayInputLine(HWND control, HWND input);

// Takes and dispatches every waiting message of one window without blocking.
void PumpMessages(HWND window);
