#pragma once
// Pictures in the rich edit displays: a bitmap inserted at the caret as an
// embedded OLE object (application message 18 of the main window), and the
// smiley pictures the styled text writer offers (".\smileys\<c>.bmp").
#include <windows.h>

// Inserts a copy of `bitmap` into the rich edit `display` at its caret as a
// static OLE picture (OLE is initialised on the first call). The caller keeps
// the bitmap. False when the display cannot take pictures.
bool InsertDisplayPicture(HWND display, HBITMAP bitmap);

// The bitmap of smiley picture `index` (0..15), loaded once from
// ".\smileys\<c>.bmp" with <c> the index's character of "1G23456789CBADEF";
// nullptr when the file is missing or unreadable (remembered, not retried).
HBITMAP SmileyPicture(int index);
// Lets the styled text writer offer the smiley pictures that load, or not.
void EnableSmileyPictures();
void DisableSmileyPictures();
