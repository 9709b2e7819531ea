/*
 * Wraps the C string and memory functions and adds bounded, padded and case-folding variants. All
 * four comparisons share one loop, each with its own byte fold. The case-insensitive searches
 * compare through ToUpper instead, and the pointer forms of FindNoCase and BaseName are built on
 * their view forms.
 */
#include "core/strings.h"

#include <cstdint>
#include <cstring>

#include "core/chars.h"

namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Folds only 'A'..'Z', by adding 32; every other byte, above 127 included, is returned unchanged.
unsigned char FoldAsciiLower(char c) {
  unsigned char b = Byte(c);
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
}

// The one comparison loop behind StrCompare and its variants: at most `n`
// bytes, each passed through `fold`.
template <typename Fold>
int CompareFolded(const char* a, const char* b, size_t n, Fold fold) {
  for (; n; --n, ++a, ++b) {
    int diff = int(fold(*a)) - int(fold(*b));
    // Stops at the first difference or at a terminator both strings share: "ab" against "ac" gives
    // 'b' - 'c' = -1. An n of 0 returns 0 at once.
    if (diff || !*a) return diff;
  }
  return 0;
}

// Compares exactly n bytes and does not look for a terminator, so the callers check first that
// both ranges hold n bytes.
bool EqualFolded(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (ToUpper(Byte(a[i])) != ToUpper(Byte(b[i]))) return false;
  return true;
}

}  // namespace

size_t StrLen(const char* s) { return std::strlen(s); }

const char* StrEnd(const char* s) { return s + StrLen(s); }

char* StrCopy(char* dest, const char* src) { return std::strcpy(dest, src); }

char* StrAppend(char* dest, const char* src) { return std::strcat(dest, src); }

char* StrCopyEnd(char* dest, const char* src) {
  while ((*dest = *src++)) ++dest;
  return dest;
}

char* StrCopyN(char* dest, const char* src, size_t size) {
  if (!size) return dest;
  size_t i = 0;
  // Example: size 4 with "hello" copies "hel" and writes the zero at index 3; a size of 1 writes
  // only the zero.
  for (; i + 1 < size && src[i]; ++i) dest[i] = src[i];
  dest[i] = 0;
  return dest;
}

char* StrCopyPad(char* dest, const char* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dest[i] = src[i];
  for (; i < n; ++i) dest[i] = 0;
  return dest;
}

// SIZE_MAX only removes the count limit: the loop still ends at the terminator or at the first
// difference.
int StrCompare(const char* a, const char* b) { return CompareFolded(a, b, SIZE_MAX, Byte); }
int StrCompareN(const char* a, const char* b, size_t n) { return CompareFolded(a, b, n, Byte); }
int StrCompareNoCase(const char* a, const char* b) { return CompareFolded(a, b, SIZE_MAX, FoldAsciiLower); }
int StrCompareNNoCase(const char* a, const char* b, size_t n) { return CompareFolded(a, b, n, FoldAsciiLower); }

const char* StrFind(const char* s, const char* sub) { return std::strstr(s, sub); }

const char* FindNoCase(const char* s, const char* sub) {
  size_t at = FindNoCase(std::string_view(s), std::string_view(sub));
  // The offset found in the view is turned back into a pointer into s.
  return at == std::string_view::npos ? nullptr : s + at;
}

size_t FindNoCase(std::string_view s, std::string_view sub) {
  // When sub is longer than s it cannot match, and this return also keeps the loop bound from
  // wrapping.
  if (sub.size() > s.size()) return std::string_view::npos;
  for (size_t at = 0; at + sub.size() <= s.size(); ++at)
    if (EqualFolded(s.data() + at, sub.data(), sub.size())) return at;
  return std::string_view::npos;
}

const char* EndsWithNoCase(const char* s, const char* tail) {
  size_t length = StrLen(s), tailLength = StrLen(tail);
  if (tailLength > length) return nullptr;
  const char* at = s + length - tailLength;
  return EqualFolded(at, tail, tailLength) ? at : nullptr;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  return tail.size() <= s.size() && EqualFolded(s.data() + s.size() - tail.size(), tail.data(), tail.size());
}

const char* StrChr(const char* s, int c) { return std::strchr(s, c); }

const char* StrRChr(const char* s, int c) { return std::strrchr(s, c); }

const char* StrPBrk(const char* s, const char* set) { return std::strpbrk(s, set); }

const char* EndsWithChar(const char* s, int c) {
  // Checked first because an empty s has no last byte, and StrEnd(s) - 1 would point before s.
  if (!*s) return nullptr;
  const char* last = StrEnd(s) - 1;
  return *last == static_cast<char>(c) ? last : nullptr;
}

char* Tokenize(char* s, const char* delimiters, char** state) {
  // A null s resumes from *state; a null *state as well ends the tokenizing.
  if (!s) s = *state;
  if (!s) return nullptr;
  s += std::strspn(s, delimiters);
  if (!*s) {
    *state = s;
    return nullptr;
  }
  char* end = s + std::strcspn(s, delimiters);
  // Example: "  a,b" with delimiters " ," skips the two spaces, cuts "a" at the comma and leaves
  // *state on "b".
  if (*end) *end++ = 0;
  *state = end;
  return s;
}

// The view's result points into path, so its offset from path gives the pointer into the caller's
// string.
const char* BaseName(const char* path) { return path + (BaseName(std::string_view(path)).data() - path); }

std::string_view BaseName(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// With n of 0 the C function is not called, so a null pointer passed with a zero count never
// reaches memset, memcpy or memmove.
void* MemSet(void* dest, int value, size_t n) { return n ? std::memset(dest, value, n) : dest; }

void* MemCopy(void* dest, const void* src, size_t n) { return n ? std::memcpy(dest, src, n) : dest; }

void* MemMove(void* dest, const void* src, size_t n) { return n ? std::memmove(dest, src, n) : dest; }

int MemCompare(const void* a, const void* b, size_t n) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return int(x[i]) - int(y[i]);
  return 0;
}

void* MemCopyInverted(void* dest, const void* src, size_t n) {
  unsigned char* to = static_cast<unsigned char*>(dest);
  const unsigned char* from = static_cast<const unsigned char*>(src);
  // Each byte is read before it is written, which is what lets dest equal src.
  for (size_t i = 0; i < n; ++i) to[i] = static_cast<unsigned char>(~from[i]);
  return dest;
}
