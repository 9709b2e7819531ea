#pragma once
// What the chat displays need before the first one is created.

// Loads the styles of [Options] ColorScheme (the Smiley style's face follows
// the smiley font's installed flag). Called again after the scheme or a style
// changes.
void StartDisplays();
