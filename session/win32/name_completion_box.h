#pragma once
// Name completion in an edit box (name_completion.h decides): releasing
// Right-arrow without Ctrl, with the caret at the end and nothing selected,
// completes the word before the caret; several matches open a small pop-up
// list at the caret (Enter or a click takes a name, Escape closes it).
// Ctrl+Backspace with nothing selected deletes the word before the caret and
// the blanks after it.
#include <windows.h>

#include "session/name_sources.h"

// Gives `box` name completion: an edit control, or an editable combo box
// (its edit is used). `inputLine` adds the main input line's emote and
// command completion. `sources` must outlive the box. False when `box` has no
// edit control.
bool AttachNameCompletion(HWND box, const NameSources* sources, bool inputLine);
// The open pop-up list of a box, or null.
HWND CompletionPopup(HWND box);
