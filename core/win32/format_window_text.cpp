/*
 * Formats through FormatStringV, so the text has no length limit. It then sets a window's or
 * dialog item's text with the ANSI calls and returns whether the system accepted it.
 */
#include "core/format_window_text.h"

#include <windows.h>

#include <cstdarg>
#include <string>

#include "core/text_format.h"

bool FormatWindowText(platform::Window window, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return SetWindowTextA(static_cast<HWND>(window), text.c_str()) != FALSE;
}

bool FormatItemText(platform::Window dialog, int item, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return SetDlgItemTextA(static_cast<HWND>(dialog), item, text.c_str()) != FALSE;
}
