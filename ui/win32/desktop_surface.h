#pragma once
// What the Windows program gives its graph (session/program_surface.h): the
// main window, the settings file, the platform's clock, the program's message
// boxes and a text question box, the companion programs found by their
// windows, and where sounds go. The sound player is a later part of the
// program: until it exists each sound event is written to the debug log
// under "SOUND", and the warning beep is the system's. The answers live as
// long as the program, so a graph kept by a worker or a dialog never outlives them.
#include <windows.h>

#include "session/program_surface.h"

ProgramSurface DesktopSurface(HWND window);

// The text question box: `prompt` above a line of text preset with `preset`,
// OK and Cancel, titled `title`; the text on OK, nothing on Cancel.
std::optional<std::string> AskTextBox(HWND owner, const std::string& prompt, const std::string& title,
                                      const std::string& preset);
