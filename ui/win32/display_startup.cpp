/*
 * Prepares the chat displays' styles and smiley pictures before a display is created.
 */
#include "ui/win32/display_startup.h"

#include "core/display_styles.h"
#include "ui/win32/display_picture.h"
#include "ui/win32/smiley_font.h"

void StartDisplays() {
  LoadDisplayStyles(SmileyFontInstalled());
  EnableSmileyPictures();
}
