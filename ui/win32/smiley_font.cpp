/*
 * Adds the smiley font file to the process's fonts at start-up, records whether its face can be
 * enumerated, and removes the file at exit. g_font holds the absolute path added, the installed
 * flag and the menu font.
 */
#include "ui/win32/smiley_font.h"

#include <atomic>

namespace {

const char kFontFile[] = ".\\CORVELLE.TTF";
const char kFace[] = "Corvelle";
constexpr int kMenuFontPixels = 21;

struct SmileyFont {
  char addedFile[MAX_PATH] = "";  // the full path, so removal finds the same file
  std::atomic<bool> installed{false};
  HFONT menuFont = nullptr;
};
SmileyFont g_font;

// Any match sets the flag; returning 0 ends the enumeration at the first font found.
int CALLBACK FoundFont(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceEnumerable() {
  HDC dc = GetDC(nullptr);
  if (!dc) return false;
  LOGFONTA font{};
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(font.lfFaceName, kFace, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExA(dc, &font, FoundFont, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

}  // namespace

void AddSmileyFont() {
  char path[MAX_PATH];
  DWORD length = GetFullPathNameA(kFontFile, sizeof path, path, nullptr);
  // Zero is a failure and a length at or above the buffer size means the path did not fit; the
  // path is kept only when a font was added, so removal touches only a file this code added.
  if (length > 0 && length < sizeof path && AddFontResourceA(path) > 0) lstrcpynA(g_font.addedFile, path, MAX_PATH);
  g_font.installed = FaceEnumerable();
  if (g_font.installed)
    g_font.menuFont = CreateFontA(-kMenuFontPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, kFace);
}

void RemoveSmileyFont() {
  if (g_font.menuFont) DeleteObject(g_font.menuFont);
  g_font.menuFont = nullptr;
  if (g_font.addedFile[0]) RemoveFontResourceA(g_font.addedFile);
  g_font.addedFile[0] = '\0';
  g_font.installed = false;
}

bool SmileyFontInstalled() { return g_font.installed; }

HFONT SmileyMenuFont() { return g_font.menuFont; }
