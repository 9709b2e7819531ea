/*
 * Classifies and folds bytes as unsigned values. ASCII letters and the three umlaut pairs are the
 * only letters. Upper-casing goes through a table built at compile time. Lower-casing adds 32 to
 * any byte that IsUpper accepts, which maps each umlaut pair back as the table maps it forward.
 * Every other byte above 127 is neither letter nor digit.
 */
#include "core/chars.h"

#include <array>

namespace {

constexpr unsigned char kUmlautLowerA = 228, kUmlautUpperA = 196;
constexpr unsigned char kUmlautLowerO = 246, kUmlautUpperO = 214;
constexpr unsigned char kUmlautLowerU = 252, kUmlautUpperU = 220;

// Byte -> upper-case byte.
constexpr std::array<unsigned char, 256> MakeFoldingTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  // ASCII lower-case letters sit 32 above their capitals; every byte not changed here or below
  // folds to itself.
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 32);
  table[kUmlautLowerA] = kUmlautUpperA;
  table[kUmlautLowerO] = kUmlautUpperO;
  table[kUmlautLowerU] = kUmlautUpperU;
  return table;
}

constexpr std::array<unsigned char, 256> kFoldingTable = MakeFoldingTable();

bool IsUpperUmlaut(unsigned char c) { return c == kUmlautUpperA || c == kUmlautUpperO || c == kUmlautUpperU; }
bool IsLowerUmlaut(unsigned char c) { return c == kUmlautLowerA || c == kUmlautLowerO || c == kUmlautLowerU; }

}  // namespace

// Bytes 8 to 13 (backspace through carriage return) count as blanks, so a backspace is treated as
// white space here.
bool IsBlank(unsigned char c) { return c == ' ' || (c >= 8 && c <= 13); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsControl(unsigned char c) { return c < 32 || c == 127; }
bool IsPrintable(unsigned char c) { return c >= 32 && c <= 126; }
bool IsUpper(unsigned char c) { return (c >= 'A' && c <= 'Z') || IsUpperUmlaut(c); }
bool IsLower(unsigned char c) { return (c >= 'a' && c <= 'z') || IsLowerUmlaut(c); }
bool IsLetter(unsigned char c) { return IsUpper(c) || IsLower(c); }
bool IsLetterOrDigit(unsigned char c) { return IsLetter(c) || IsDigit(c); }
// Any byte that is not a letter, digit or blank counts as punctuation, including control bytes and
// high bytes other than the umlauts.
bool IsPunct(unsigned char c) { return !IsLetterOrDigit(c) && !IsBlank(c); }

unsigned char ToUpper(unsigned char c) { return kFoldingTable[c]; }

unsigned char ToLower(unsigned char c) { return IsUpper(c) ? static_cast<unsigned char>(c + 32) : c; }

char* StrUpper(char* s) {
  // Folds in place up to the terminating zero and returns the same pointer.
  for (char* p = s; *p; ++p) *p = static_cast<char>(ToUpper(static_cast<unsigned char>(*p)));
  return s;
}

char* StrLower(char* s) {
  for (char* p = s; *p; ++p) *p = static_cast<char>(ToLower(static_cast<unsigned char>(*p)));
  return s;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(ToLower(static_cast<unsigned char>(c)));
  return out;
}

// Texts of unequal length differ at once. Otherwise each byte pair is compared after folding to
// upper case, so an umlaut matches its partner.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToUpper(static_cast<unsigned char>(a[i])) != ToUpper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
