#pragma once
// The program's smiley font, ".\CORVELLE.TTF" beside the program (face name
// "Corvelle"): added to the process's fonts at start-up and removed at exit.
// While it is installed the displays draw smileys with its own glyphs and the
// smiley menu is offered.
#include <windows.h>

// Adds the font file (relative to the current directory, which start-up makes
// the program's folder), sets the font-installed flag when a font named
// "Corvelle" can then be enumerated on the display device (also one installed
// on the system), and creates the smiley menu's 21-pixel font of that face.
void AddSmileyFont();
// Deletes the menu font, removes the font file that was added (the same
// file, whatever the current directory is now) and clears the flag.
void RemoveSmileyFont();
// The font-installed flag.
bool SmileyFontInstalled();
// The smiley menu's 21-pixel font, or null while the flag is clear.
HFONT SmileyMenuFont();
