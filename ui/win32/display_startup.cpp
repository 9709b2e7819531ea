#include "ui/win32/display_startup.h"

#include <windows.h>

#include "core/display_styles.h"
#include "ui/win32/display_picture.h"

namespace {

int CALLBACK FoundFont(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

}  // namespace

bool SmileyFontInstalled() {
  HDC dc = GetDC(nullptr);
  if (!dc) return false;
  LOGFONTA font{};
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(font.lfFaceName, "Corvelle", LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExA(dc, &font, FoundFont, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

void StartDisplays() {
  LoadDisplayStyles(SmileyFontInstalled());
  EnableSmileyPictures();
}
