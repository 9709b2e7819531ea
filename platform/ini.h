#pragma once
// Private-profile (INI) files: the only way the program touches its settings
// files. One engine of ours serves both builds and keeps the rules of the
// Windows private-profile functions:
// - section and key names compare without regard to case; a key that exists
//   keeps its spelling when it is rewritten;
// - keys and values are trimmed of blanks; on reading, one pair of matching
//   quotes (' or ") around a value is removed;
// - of duplicate sections or keys the first one wins;
// - a missing file reads as an empty one.
// Every write rewrites the whole file to a new file beside it that then
// replaces the old one, so a failure or a killed process at any moment leaves
// either the old file or the new one. Writes from all threads are serialised
// by one lock, so a read-modify-write never loses another thread's write;
// reads take no lock and see the file before or after a write, never a torn
// one. A file's parsed form is kept while its bytes stay the same, so reading
// many keys parses the file once.
#include <cstddef>
#include <string>
#include <vector>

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
// Returns false when the file cannot be written, and, writing nothing, for a
// text the file cannot hold: a line break anywhere, a section name with ']',
// a key with '=' or starting with '[' or ';'.
bool IniWrite(const char* section, const char* key, const char* value, const char* path);

struct IniEntry {
  std::string key;
  std::string value;
};
// Replaces the whole section by `entries` in one write: the section keeps its
// place in the file (a new one goes to the end) and holds the entries in
// order. The same texts as for IniWrite are refused, and then nothing is written.
bool IniWriteSection(const char* section, const std::vector<IniEntry>& entries, const char* path);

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
