#pragma once
// Lumeni's dialog and its message loop.
#include <windows.h>

// Runs Lumeni with the text of its command line (after the program's name)
// until its dialog closes; returns the program's exit code.
int RunViewer(HINSTANCE instance, const char* commandLine);
