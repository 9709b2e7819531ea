#pragma once
#include <string_view>

#include "ui/display_library.h"

// Loads the display library chosen by the -r option in `args` (see
// ChooseDisplayLibrary) and keeps it loaded until UnloadDisplayLibrary.
DisplayLibraryChoice LoadDisplayLibrary(std::string_view args);
void UnloadDisplayLibrary();
// The choice made at start-up.
DisplayKind CurrentDisplayKind();
