#pragma once
// The Windows program's start-up pieces, supplied by the user-interface layer
// and used by the entry point.
#include "core/program.h"

// The hooks that start the Windows subsystems and run the main window shown
// with `showState`.
ProgramHooks WindowsProgramHooks(int showState);
