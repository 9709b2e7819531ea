#pragma once
// Private-profile (INI) files: the only way the program touches its settings
// files. The Win32 build calls the system's private-profile functions; the
// native build uses an engine of ours that behaves the same way:
// - section and key names compare without regard to case; a key that exists
//   keeps its spelling when it is rewritten;
// - keys and values are trimmed of blanks; on reading, one pair of matching
//   quotes (' or ") around a value is removed;
// - of duplicate sections or keys the first one wins;
// - a missing file reads as an empty one;
// - every write rewrites the whole file (the native engine writes a temporary
//   file beside it and renames it over the old one, so a failure part-way
//   leaves the old file intact).
#include <cstddef>

namespace platform {

// Copies the value of [section] key, or `def` (nullptr counts as "") when the
// key is missing, into out[capacity] and always terminates it.
// Returns the bytes copied without the terminator; a value cut to fit returns
// capacity - 1.
// key == nullptr lists the section's key names, section == nullptr lists the
// file's section names: each name followed by a zero, the list by one more
// zero; a list cut to fit returns capacity - 2.
size_t IniRead(const char* section, const char* key, const char* def, char* out, size_t capacity,
               const char* path);

// Sets [section] key = value, creating the file, section and key as needed.
// value == nullptr deletes the key; key == nullptr deletes the whole section.
// Returns false when the file cannot be written.
bool IniWrite(const char* section, const char* key, const char* value, const char* path);

// Copies the whole section as "key=value" strings (lines without "=" as they
// stand), each followed by a zero, the list by one more zero.
// Returns the bytes copied without the final zero (capacity - 2 when cut).
size_t IniReadSection(const char* section, char* out, size_t capacity, const char* path);

// Binary values: two upper-case hexadecimal digits a byte followed by two digits
// of the 8-bit sum of the bytes. Reading fails (false) on a missing value, a
// value of another size, a bad digit or a wrong checksum.
bool IniWriteStruct(const char* section, const char* key, const void* data, size_t size,
                    const char* path);
bool IniReadStruct(const char* section, const char* key, void* data, size_t size, const char* path);

}  // namespace platform
