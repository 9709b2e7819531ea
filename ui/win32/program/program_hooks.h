#pragma once
// The Windows program's start-up pieces (program_hooks.cpp), used by its
// entry point (winmain.cpp). Both are the program's own sources, linked into
// Corvelle.exe over the libraries.
#include "core/program.h"

// The hooks that start the Windows subsystems and run the main window shown
// with `showState`.
ProgramHooks WindowsProgramHooks(int showState);
