#pragma once
// The transcript viewer window and the transcript menu entries of the main
// window.
#include <windows.h>

#include <string>

// Opens (or activates) the transcript viewer; with a file it starts loading it
// at once, otherwise it asks for one with the file dialog. `showCommand` is
// the window's show state (0: normal). A transcript loads in pieces between
// the window's messages; while it is loading another request shows
// "Transcript Busy", and closing or clearing the viewer ends the load. When
// the main window is hidden (a transcript named on the command line), closing
// the viewer closes the program.
void OpenTranscriptViewer(int showCommand, const std::string& file);
// The viewer window, or nullptr.
HWND TranscriptViewerWindow();
// True while a transcript is loading into the viewer.
bool TranscriptViewerLoading();

// Saves the main display (or `owner`'s when there is no main window) to
// `file`, remembered as [Options] Transcript; false (and said in the
// display) when it could not be written.
bool SaveMainTranscript(HWND owner, const std::string& file);
// Closes the viewer; false when none is open.
bool CloseTranscriptViewer();

// "&Save..." of the Transcript menu: asks for a file name and type and saves
// the main display there.
void SaveTranscriptDialog(HWND owner);
// "&Open..." of the Transcript menu.
inline void OpenTranscriptDialog() { OpenTranscriptViewer(0, std::string()); }
