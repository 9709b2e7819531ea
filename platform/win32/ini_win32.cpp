/*
 * Thin wrappers over the system's private profile (INI file) calls, taking sizes as size_t.
 */
#include <windows.h>

#include "platform/ini.h"

namespace platform {

namespace {
// Clamps a size_t capacity to the largest positive 32-bit value so it fits the DWORD these calls
// take.
DWORD Cap(size_t capacity) { return capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(capacity); }
}  // namespace

size_t IniRead(const char* section, const char* key, const char* def, char* out, size_t capacity,
               const char* path) {
  // A zero capacity returns 0 without touching out.
  if (capacity == 0) return 0;
  // A null default becomes empty text; the count returned excludes the terminating zero.
  return GetPrivateProfileStringA(section, key, def ? def : "", out, Cap(capacity), path);
}

bool IniWrite(const char* section, const char* key, const char* value, const char* path) {
  return WritePrivateProfileStringA(section, key, value, path) != 0;
}

size_t IniReadSection(const char* section, char* out, size_t capacity, const char* path) {
  if (capacity == 0) return 0;
  // The section comes back as key=value strings, each ending in a zero, with one more zero after
  // the last.
  return GetPrivateProfileSectionA(section, out, Cap(capacity), path);
}

bool IniWriteStruct(const char* section, const char* key, const void* data, size_t size, const char* path) {
  return WritePrivateProfileStructA(section, key, const_cast<void*>(data), static_cast<UINT>(size), path) != 0;
}

bool IniReadStruct(const char* section, const char* key, void* data, size_t size, const char* path) {
  return GetPrivateProfileStructA(section, key, data, static_cast<UINT>(size), path) != 0;
}

}  // namespace platform
