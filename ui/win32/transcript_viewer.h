#pragma once
// The transcript viewer window and the transcript menu entries of the main
// window.
#include <windows.h>

#include <string>

// Opens (or activates) the transcript viewer; with a file it loads it at once,
// otherwise it asks for one with the file dialog. `showCommand` is the
// window's show state (0: normal). While a transcript is loading, another
// request shows "Transcript Busy". When the main window is hidden (a
// transcript named on the command line), closing the viewer closes the program.
void OpenTranscriptViewer(int showCommand, const std::string& file);
// The viewer window, or nullptr.
HWND TranscriptViewerWindow();

// "&Save..." of the Transcript menu: asks for a file name and type and saves
// the main display there.
void SaveTranscriptDialog(HWND owner);
// "&Open..." of the Transcript menu.
inline void OpenTranscriptDialog() { OpenTranscriptViewer(0, std::string()); }
