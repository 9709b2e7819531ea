#pragma once
// Beamor's warning, its dialog and its message loop.
#include <windows.h>

// Runs Beamor with the text of its command line (after the program's name)
// until its dialog closes; returns the program's exit code.
int RunUploader(HINSTANCE instance, const char* commandLine);
