/*
 * Checks the zero-terminated string and memory helpers against tables of inputs and expected
 * results, one test per family: copying, comparing, searching, base names, tokenizing and raw
 * memory. Most tests loop over a local table and trace or print each row's input, so a failure
 * names its case. Buffers sized to exactly the given size let an address sanitizer catch a write
 * one byte too far. The tokenizer calls pass the text once and then null together with a
 * caller-owned state pointer, which carries the position from one call to the next.
 */
#include "core/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reduces a comparison result to -1, 0 or 1 by subtracting the two tests: 197 gives 1 - 0 = 1.
// This lets the swapped-argument check compare signs only.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(StringCopy, LengthEndCopyAppend) {
  // Thirty-two bytes leave room for the twelve characters of "hello, world" plus the terminator
  // after the append.
  char buffer[32] = "abc";
  EXPECT_EQ(StrLen(buffer), 3u);
  EXPECT_EQ(StrLen(""), 0u);
  // StrEnd points at the terminator, three bytes past the start of "abc".
  EXPECT_EQ(StrEnd(buffer), buffer + 3);
  // Copy and append return the destination itself, unlike StrCopyEnd, which returns the new end.
  EXPECT_EQ(StrCopy(buffer, "hello"), buffer);
  EXPECT_EQ(StrAppend(buffer, ", world"), buffer);
  EXPECT_STREQ(buffer, "hello, world");
}

TEST(StringCopy, CopyEndChainsPieces) {
  char buffer[32];
  // Pre-filling with 'x' means any zero found afterwards can only have been written by StrCopyEnd.
  std::memset(buffer, 'x', sizeof buffer);
  char* p = buffer;
  // Each call returns the terminator it wrote, so the next piece overwrites it: "ab", "", "cde"
  // and "" end five bytes in.
  for (const char* piece : {"ab", "", "cde", ""}) p = StrCopyEnd(p, piece);
  EXPECT_EQ(p, buffer + 5);
  EXPECT_EQ(*p, 0);  // an empty last piece still leaves the text terminated
  EXPECT_STREQ(buffer, "abcde");
}

TEST(StringCopy, CopyNRespectsTheSize) {
  const struct {
    const char* src;
    size_t size;
    const char* expected;
  } rows[] = {
      {"hello", 6, "hello"}, {"hello", 5, "hell"}, {"hello", 1, ""}, {"", 4, ""}, {"hi", 10, "hi"},
  };
  // The size counts the terminator: size 5 copies "hell" plus a zero, and size 1 leaves only the
  // zero.
  for (const auto& row : rows) {
    std::vector<char> dest(row.size, '#');  // exactly `size` bytes: a write beyond is caught
    EXPECT_EQ(StrCopyN(dest.data(), row.src, row.size), dest.data());
    EXPECT_STREQ(dest.data(), row.expected) << row.src << " / " << row.size;
  }
  // With size zero not even a terminator may be written.
  char untouched = '#';
  StrCopyN(&untouched, "abc", 0);
  EXPECT_EQ(untouched, '#');
}

TEST(StringCopy, CopyPadFillsTheWholeField) {
  char field[6];
  std::memset(field, '#', sizeof field);
  // After "ab" the rest of the five-byte field is zero-filled, and the sixth byte keeps its '#'
  // because the field ends at five.
  StrCopyPad(field, "ab", 5);
  EXPECT_EQ(std::string(field, 6), std::string("ab\0\0\0#", 6));
  StrCopyPad(field, "abcdefgh", 5);  // a full field is not terminated
  EXPECT_EQ(std::string(field, 6), std::string("abcde#", 6));
}

TEST(StringCompare, DifferenceOfFirstDifferingBytes) {
  const struct {
    const char* a;
    const char* b;
    size_t n;  // for the N forms
    // Each row gives the expected results of StrCompare, StrCompareN, StrCompareNoCase and
    // StrCompareNNoCase: the difference of the first differing bytes, taken as unsigned and, for
    // the no-case forms, after folding. The terminator counts as a byte, so "abc" against "ab"
    // gives 'c' - 0, and "Z" against "a" folds to 'z' - 'a' = 25. With n = 0 the N forms compare
    // nothing and return 0.
    int exact, exactN, noCase, noCaseN;
  } rows[] = {
      {"abc", "abc", 3, 0, 0, 0, 0},
      {"abc", "abd", 2, 'c' - 'd', 0, 'c' - 'd', 0},
      {"abc", "ab", 3, 'c', 'c', 'c', 'c'},
      {"", "a", 1, -'a', -'a', -'a', -'a'},
      {"Hello", "hello", 5, 'H' - 'h', 'H' - 'h', 0, 0},
      {"HELLO!", "hello?", 5, 'H' - 'h', 'H' - 'h', '!' - '?', 0},
      {"[", "a", 1, '[' - 'a', '[' - 'a', '[' - 'a', '[' - 'a'},  // '[' is not folded
      {"Z", "a", 1, 'Z' - 'a', 'Z' - 'a', 'z' - 'a', 'z' - 'a'},
      {"\xC4", "\xE4", 1, 0xC4 - 0xE4, 0xC4 - 0xE4, 0xC4 - 0xE4, 0xC4 - 0xE4},  // umlauts not folded
      {"\xE4", "a", 1, 0xE4 - 'a', 0xE4 - 'a', 0xE4 - 'a', 0xE4 - 'a'},       // bytes are unsigned
      {"abc", "xyz", 0, 'a' - 'x', 0, 'a' - 'x', 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
    EXPECT_EQ(StrCompare(row.a, row.b), row.exact);
    EXPECT_EQ(StrCompareN(row.a, row.b, row.n), row.exactN);
    EXPECT_EQ(StrCompareNoCase(row.a, row.b), row.noCase);
    EXPECT_EQ(StrCompareNNoCase(row.a, row.b, row.n), row.noCaseN);
    // Swapping the arguments must flip the sign of the result.
    EXPECT_EQ(Sign(StrCompare(row.b, row.a)), -Sign(row.exact));
  }
}

TEST(StringSearch, FindAndFindNoCase) {
  // An empty sub matches at offset 0, even in empty text. "aab" is found at 1 in "aaab", so a
  // partial match that fails at 0 must restart at the next byte. The high-byte rows show which
  // bytes FindNoCase folds and which it leaves alone.
  const struct {
    const char* s;
    const char* sub;
    int exact, noCase;  // offsets, -1 for none
  } rows[] = {
      {"hello world", "world", 6, 6},
      {"hello world", "WORLD", -1, 6},
      {"hello", "", 0, 0},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"ab", "abc", -1, -1},
      {"aaab", "aab", 1, 1},
      {"Gr\xE4" "fin", "\xC4", -1, 2},      // upper-case umlaut found in lower-case text
      {"GR\xC4" "FIN", "r\xE4" "f", -1, 1},
      {"\xE0", "\xC0", -1, -1},             // other accented letters are not folded
      {"x[y", "{", -1, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.s) + " / " + row.sub);
    const char* exact = StrFind(row.s, row.sub);
    const char* noCase = FindNoCase(row.s, row.sub);
    // Converts a found pointer to an offset, or null to -1, to match the table.
    EXPECT_EQ(exact ? exact - row.s : -1, row.exact);
    EXPECT_EQ(noCase ? noCase - row.s : -1, row.noCase);
    // The string_view overload reports npos where the pointer form returns null, and the two must
    // agree.
    size_t at = FindNoCase(std::string_view(row.s), std::string_view(row.sub));
    EXPECT_EQ(at == std::string_view::npos ? -1 : int(at), row.noCase);
  }
  // Given writable text, FindNoCase returns a writable pointer into it, so the match can be
  // changed in place.
  char mutableText[] = "abc";
  char* found = FindNoCase(mutableText, "B");
  ASSERT_NE(found, nullptr);
  *found = 'X';
  EXPECT_STREQ(mutableText, "aXc");
}

TEST(StringSearch, EndsWith) {
  // EndsWithNoCase returns where the tail starts, so "abc" with an empty tail gives offset 3,
  // while a tail longer than the text gives null.
  const struct {
    const char* s;
    const char* tail;
    int at;
  } rows[] = {
      {"photo.JPG", ".jpg", 5}, {"photo.jpg", ".gif", -1}, {"jpg", ".jpg", -1}, {"abc", "", 3},
      {"", "", 0},              {"M\xDC" "LLER", "\xFC" "ller", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.s) + " / " + row.tail);
    const char* tail = EndsWithNoCase(row.s, row.tail);
    EXPECT_EQ(tail ? tail - row.s : -1, row.at);
    EXPECT_EQ(EndsWithNoCase(std::string_view(row.s), std::string_view(row.tail)), row.at >= 0);
  }

  const char* text = "line\n";
  EXPECT_EQ(EndsWithChar(text, '\n'), text + 4);
  EXPECT_EQ(EndsWithChar(text, 'e'), nullptr);
  // The terminator does not count as a last character, so the empty text never ends with 0.
  EXPECT_EQ(EndsWithChar("", 0), nullptr);
  const char* high = "x\xFF";
  EXPECT_EQ(EndsWithChar(high, 0xFF), high + 1);  // the byte value and the (signed) char agree
  EXPECT_EQ(EndsWithChar(high, '\xFF'), high + 1);
  EXPECT_EQ(StrChr(high, 0xFF), high + 1);
}

TEST(StringSearch, CharactersAndSets) {
  const char* s = "a/b\\c/d";
  EXPECT_EQ(StrChr(s, '/'), s + 1);
  EXPECT_EQ(StrRChr(s, '/'), s + 5);
  EXPECT_EQ(StrChr(s, 'x'), nullptr);
  EXPECT_EQ(StrRChr(s, 'x'), nullptr);
  // StrChr, by contrast, finds the terminator when asked for 0, seven bytes in.
  EXPECT_EQ(StrChr(s, 0), s + 7);
  // StrPBrk stops at the first byte from the set: the backslash at offset 3 comes before 'd'. An
  // empty set finds nothing.
  EXPECT_EQ(StrPBrk(s, "\\d"), s + 3);
  EXPECT_EQ(StrPBrk(s, "xyz"), nullptr);
  EXPECT_EQ(StrPBrk(s, ""), nullptr);
}

TEST(StringSearch, BaseName) {
  // Both slash and backslash end a directory, so a trailing separator leaves an empty base name.
  const struct {
    const char* path;
    const char* base;
  } rows[] = {
      {"C:\\Program Files\\Corvelle\\corvelle.ini", "corvelle.ini"},
      {"/pub/pics/me.jpg", "me.jpg"},
      {"mixed/dir\\file", "file"},
      {"plain.txt", "plain.txt"},
      {"dir/", ""},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_STREQ(BaseName(row.path), row.base) << row.path;
    EXPECT_EQ(BaseName(std::string_view(row.path)), row.base) << row.path;
  }
}

// Only the first call gets the text. Later calls pass null and the same state to continue where
// the last token ended, and a null return ends the loop.
std::vector<std::string> AllTokens(char* text, const char* delimiters) {
  std::vector<std::string> tokens;
  char* state = nullptr;
  for (char* t = Tokenize(text, delimiters, &state); t; t = Tokenize(nullptr, delimiters, &state)) tokens.push_back(t);
  return tokens;
}

TEST(Tokenizer, SplitsAtRunsOfDelimiters) {
  // Runs of delimiters produce no empty tokens, and an empty delimiter set returns the whole text
  // as one token.
  const struct {
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens;
  } rows[] = {
      {"a b  c", " ", {"a", "b", "c"}},
      {"  lead and trail  ", " ", {"lead", "and", "trail"}},
      {"k=v;x=y", "=;", {"k", "v", "x", "y"}},
      {"", " ", {}},
      {" \t ", " \t", {}},
      {"one", " ", {"one"}},
      {"one", "", {"one"}},
  };
  for (const auto& row : rows) {
    // Tokenize takes writable text, so each row is copied into a std::string first.
    std::string text = row.text;
    EXPECT_EQ(AllTokens(text.data(), row.delimiters), row.tokens) << row.text;
  }
}

// Each text keeps its own state pointer, so the two tokenizers can alternate without disturbing
// each other.
TEST(Tokenizer, TwoTokenizersInterleave) {
  char a[] = "1,2,3";
  char b[] = "x y";
  char *stateA, *stateB;
  EXPECT_STREQ(Tokenize(a, ",", &stateA), "1");
  EXPECT_STREQ(Tokenize(b, " ", &stateB), "x");
  EXPECT_STREQ(Tokenize(nullptr, ",", &stateA), "2");
  EXPECT_STREQ(Tokenize(nullptr, " ", &stateB), "y");
  EXPECT_STREQ(Tokenize(nullptr, ",", &stateA), "3");
  EXPECT_EQ(Tokenize(nullptr, " ", &stateB), nullptr);
  EXPECT_EQ(Tokenize(nullptr, ",", &stateA), nullptr);
  EXPECT_EQ(Tokenize(nullptr, ",", &stateA), nullptr);  // stays finished
}

TEST(Memory, SetCopyCompare) {
  unsigned char block[10];
  EXPECT_EQ(MemSet(block, 0x5A, sizeof block), block);
  for (unsigned char b : block) EXPECT_EQ(b, 0x5A);
  // Lengths around the word size, with odd starts.
  unsigned char src[16], dest[16];
  // i * 17 + 1 gives distinct bytes (1, 18, 35 and so on), so a copy from the wrong offset would
  // show up in the comparison.
  for (int i = 0; i < 16; ++i) src[i] = static_cast<unsigned char>(i * 17 + 1);
  // Lengths 0 to 9 straddle a machine word, and the odd offsets misalign both pointers. The zero
  // bytes just before and just after the copied range prove nothing outside it was written.
  for (size_t n = 0; n <= 9; ++n) {
    std::memset(dest, 0, sizeof dest);
    EXPECT_EQ(MemCopy(dest + 1, src + 3, n), dest + 1);
    EXPECT_EQ(MemCompare(dest + 1, src + 3, n), 0) << n;
    EXPECT_EQ(dest[0], 0);
    EXPECT_EQ(dest[n + 1], 0) << n;
  }
  const unsigned char x[] = {1, 2, 200}, y[] = {1, 2, 3};
  // The third bytes differ, and 200 - 3 gives 197.
  EXPECT_EQ(MemCompare(x, y, 3), 197);
  EXPECT_EQ(MemCompare(y, x, 3), -197);
  EXPECT_EQ(MemCompare(x, y, 2), 0);
  EXPECT_EQ(MemCompare(x, y, 0), 0);
}

TEST(Memory, MoveHandlesOverlapBothWays) {
  char up[] = "abcdefgh";
  // Moving "abcde" up two places gives "ab", then "abcde", then the untouched "h". A front-to-back
  // copy would have read bytes it had already overwritten.
  EXPECT_EQ(MemMove(up + 2, up, 5), up + 2);  // destination above the source
  EXPECT_STREQ(up, "ababcdeh");
  char down[] = "abcdefgh";
  // "defgh" moves to the front, and the old "fgh" remains after it.
  MemMove(down, down + 3, 5);
  EXPECT_STREQ(down, "defghfgh");
}

TEST(Memory, CopyInvertedComplementsEachByte) {
  const unsigned char src[] = {0x00, 0xFF, 0x0F, 0xA5, 'a'};
  unsigned char dest[5];
  // Each byte is complemented: 0xA5 becomes 0x5A and 'a' (0x61) becomes 0x9E. Doing it twice in
  // place restores the source.
  EXPECT_EQ(MemCopyInverted(dest, src, 5), dest);
  const unsigned char expected[] = {0xFF, 0x00, 0xF0, 0x5A, 0x9E};
  EXPECT_EQ(std::memcmp(dest, expected, 5), 0);
  MemCopyInverted(dest, dest, 5);  // in place, and back again
  EXPECT_EQ(std::memcmp(dest, src, 5), 0);
}

}  // namespace
