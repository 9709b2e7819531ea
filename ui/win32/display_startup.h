#pragma once
// What the chat displays need before the first one is created.

// True when a font with the face name "Corvelle" (the program's smiley font,
// added from ".\CORVELLE.TTF" at start-up) can be enumerated.
bool SmileyFontInstalled();
// Loads the styles of [Options] ColorScheme (the Smiley style's face follows
// the smiley font). Called again after the scheme or a style changes.
void StartDisplays();
