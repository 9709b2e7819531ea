#pragma once
// The Windows program's start-up pieces: the hooks that its entry point
// (ui/win32/program/winmain.cpp, the executable's only source) hands to the
// portable start-up, and that the window tests use to start the program.
#include "core/program.h"

// The hooks that start the Windows subsystems and run the main window shown
// with `showState`.
ProgramHooks WindowsProgramHooks(int showState);
