#pragma once
#include <windows.h>

#include <string>

// Creates the main window with the show state given at start, shows the
// welcome line and runs the message loop until the window is closed. False
// when the window could not be created.
bool RunMainWindow(int showState, const std::string& transcript);
