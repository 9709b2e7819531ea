/*
 * Code page queries and conversions through the system's multibyte calls. Conversions between a
 * code page and UTF-8 always go through a wide string: ToWide decodes and FromWide encodes, each
 * asking the system for the length first and then filling a buffer of exactly that size. Listing
 * installed code pages uses a system enumeration whose callback writes into a shared vector, so a
 * mutex lets only one listing run at a time.
 */
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/codepage.h"

namespace platform {

unsigned AnsiCodePage() { return GetACP(); }

bool IsKnownCodePage(unsigned codePage) { return IsValidCodePage(codePage) != 0; }

namespace {

// The enumeration's callback takes no context: one enumeration at a time.
std::mutex g_enumerating;
// Points at the vector of the listing under way; set only while g_enumerating is held.
std::vector<unsigned>* g_collected = nullptr;

BOOL CALLBACK CollectCodePage(LPSTR text) {
  try {  // nothing may escape into the system's code
    // Each callback's text is a code page number in decimal; strtoul gives 0 for text that is not
    // a number.
    g_collected->push_back(static_cast<unsigned>(strtoul(text, nullptr, 10)));
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace

std::vector<unsigned> InstalledCodePages() {
  std::vector<unsigned> pages;
  {
    std::lock_guard<std::mutex> hold(g_enumerating);
    g_collected = &pages;
    // The system calls CollectCodePage once per installed page before this returns.
    EnumSystemCodePagesA(CollectCodePage, CP_INSTALLED);
    g_collected = nullptr;
  }
  // Sorted and de-duplicated, so callers get each page once in ascending order.
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}

namespace {

// `text` of `codePage` as wide characters; false when the system cannot
// convert it (with `flags`).
bool ToWide(std::string_view text, unsigned codePage, DWORD flags, std::wstring* wide) {
  int length = static_cast<int>(text.size());
  int count = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
  // A count of 0 means failure; with MB_ERR_INVALID_CHARS, invalid input bytes fail here too, and
  // empty input also gives 0, which is why callers handle empty text first.
  if (count <= 0) return false;
  wide->assign(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), length, wide->data(), count);
  return true;
}

bool FromWide(const std::wstring& wide, unsigned codePage, std::string* out) {
  int count = static_cast<int>(wide.size());
  // With flags 0 and no default character given, characters the target page lacks are replaced by
  // the system's default instead of failing.
  int bytes = WideCharToMultiByte(codePage, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  std::string converted(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), count, converted.data(), bytes, nullptr, nullptr);
  *out = std::move(converted);
  return true;
}

}  // namespace

bool Utf8ToCodePage(std::string_view utf8, unsigned codePage, std::string* out) {
  if (utf8.empty()) {
    out->clear();
    return true;
  }
  std::wstring wide;
  // Invalid UTF-8 fails the whole call instead of being replaced.
  return ToWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS, &wide) && FromWide(wide, codePage, out);
}

bool CodePageToUtf8(std::string_view text, unsigned codePage, std::string* out) {
  // Checked up front so an unknown page fails even for empty text.
  if (!IsValidCodePage(codePage)) return false;
  if (text.empty()) {
    out->clear();
    return true;
  }
  std::wstring wide;
  return ToWide(text, codePage, 0, &wide) && FromWide(wide, CP_UTF8, out);
}

}  // namespace platform
