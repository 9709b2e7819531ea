#include <windows.h>

#include "platform/codepage.h"

namespace platform {

unsigned AnsiCodePage() { return GetACP(); }

bool IsKnownCodePage(unsigned codePage) { return IsValidCodePage(codePage) != 0; }

}  // namespace platform

namespace platform {

bool Utf8ToCodePage(std::string_view utf8, unsigned codePage, std::string* out) {
  if (utf8.empty()) {
    out->clear();
    return true;
  }
  int length = static_cast<int>(utf8.size());
  int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wide <= 0) return false;
  std::wstring text(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, text.data(), wide);
  int bytes = WideCharToMultiByte(codePage, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  std::string converted(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), wide, converted.data(), bytes, nullptr, nullptr);
  *out = std::move(converted);
  return true;
}

}  // namespace platform
