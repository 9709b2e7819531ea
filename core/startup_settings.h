#pragma once
// The settings read when the main window is created, in their order (later
// rules test earlier values), with the migrations of older settings files.
#include <string>

// Reads the account, server and room keys, migrates a file of an older build,
// reads the display keys and the code page, then every other option
// (LoadOptions). Returns the welcome line.
std::string ReadStartupSettings();
