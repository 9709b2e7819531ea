#pragma once
// Helpers over zero-terminated single-byte strings and memory blocks. Bytes are
// compared as unsigned values (0..255). Unless a size is passed, the caller
// guarantees that the destination has room.
#include <cstddef>
#include <string_view>

// Length of `s`, not counting the terminating zero.
size_t StrLen(const char* s);
// Pointer to the terminating zero of `s`.
const char* StrEnd(const char* s);
inline char* StrEnd(char* s) { return const_cast<char*>(StrEnd(static_cast<const char*>(s))); }

// Copy `src` over `dest` / append `src` to `dest`; both return `dest`.
char* StrCopy(char* dest, const char* src);
char* StrAppend(char* dest, const char* src);
// Copies `src` to `dest` and returns the pointer to the new terminating zero
// (dest + StrLen(src)), ready for the next piece. An empty `src` writes the
// terminator at `dest`.
char* StrCopyEnd(char* dest, const char* src);
// Copies at most size - 1 bytes of `src` and always terminates (a size of 0
// writes nothing). Returns `dest`.
char* StrCopyN(char* dest, const char* src, size_t size);
// Fills exactly `n` bytes of `dest`: at most `n` bytes of `src`, then zeros.
// Like a fixed-width field, `dest` is not terminated when `src` has `n` or more
// bytes. Returns `dest`.
char* StrCopyPad(char* dest, const char* src, size_t n);

// Byte-wise comparison: 0 when equal, else the first differing byte of `a`
// minus that of `b` (the terminator counting as 0). The N forms compare at most
// `n` bytes.
int StrCompare(const char* a, const char* b);
int StrCompareN(const char* a, const char* b, size_t n);
// The same with 'A'..'Z' folded to 'a'..'z' before comparing; umlauts are not
// folded, so an upper-case umlaut differs from its lower-case form here.
int StrCompareNoCase(const char* a, const char* b);
int StrCompareNNoCase(const char* a, const char* b, size_t n);

// The first occurrence of `sub` in `s`, case-sensitive, or null. An empty `sub`
// matches at the start of `s`.
const char* StrFind(const char* s, const char* sub);
inline char* StrFind(char* s, const char* sub) { return const_cast<char*>(StrFind(static_cast<const char*>(s), sub)); }
// The first occurrence of `sub` in `s` comparing through the folding table
// (ToUpper, umlauts included), or null. An empty `sub` matches at the start.
const char* FindNoCase(const char* s, const char* sub);
inline char* FindNoCase(char* s, const char* sub) { return const_cast<char*>(FindNoCase(static_cast<const char*>(s), sub)); }
// The same over views: the offset of the match, or npos.
size_t FindNoCase(std::string_view s, std::string_view sub);
// When `s` ends with `tail` (compared through the folding table), the pointer
// to that tail inside `s`; else null. An empty `tail` gives the terminator of `s`.
const char* EndsWithNoCase(const char* s, const char* tail);
inline char* EndsWithNoCase(char* s, const char* tail) {
  return const_cast<char*>(EndsWithNoCase(static_cast<const char*>(s), tail));
}
bool EndsWithNoCase(std::string_view s, std::string_view tail);

// The first / last byte `c` in `s`, or null; as in C, asking for the zero byte
// gives the terminator.
const char* StrChr(const char* s, int c);
inline char* StrChr(char* s, int c) { return const_cast<char*>(StrChr(static_cast<const char*>(s), c)); }
const char* StrRChr(const char* s, int c);
inline char* StrRChr(char* s, int c) { return const_cast<char*>(StrRChr(static_cast<const char*>(s), c)); }
// The first byte of `s` that is one of `set`, or null.
const char* StrPBrk(const char* s, const char* set);
inline char* StrPBrk(char* s, const char* set) { return const_cast<char*>(StrPBrk(static_cast<const char*>(s), set)); }
// The pointer to the last byte of `s` when that byte is `c`; null otherwise
// (also for an empty `s`).
const char* EndsWithChar(const char* s, int c);
inline char* EndsWithChar(char* s, int c) { return const_cast<char*>(EndsWithChar(static_cast<const char*>(s), c)); }

// Re-entrant tokenizer. The first call passes the text in `s`, later calls pass
// null and go on from `*state`. Skips leading bytes of `delimiters`, cuts the
// token at the next delimiter (overwriting it with a zero) and keeps the rest
// in `*state`. Returns the token, or null when only delimiters are left.
char* Tokenize(char* s, const char* delimiters, char** state);

// The part of `path` after its last '/' or '\\' (the whole path when it has
// neither).
const char* BaseName(const char* path);
inline char* BaseName(char* path) { return const_cast<char*>(BaseName(static_cast<const char*>(path))); }
std::string_view BaseName(std::string_view path);

// The block operations of the C library. MemCopy needs regions that do not
// overlap; MemMove allows overlap (it copies backwards when `dest` lies above
// `src`). MemSet, MemCopy and MemMove return `dest`; MemCompare returns 0 or
// the difference of the first differing bytes.
void* MemSet(void* dest, int value, size_t n);
void* MemCopy(void* dest, const void* src, size_t n);
void* MemMove(void* dest, const void* src, size_t n);
int MemCompare(const void* a, const void* b, size_t n);
// Copies `n` bytes complementing each one (byte ^ 0xFF); `dest` may equal
// `src` to invert in place. Returns `dest`.
void* MemCopyInverted(void* dest, const void* src, size_t n);
