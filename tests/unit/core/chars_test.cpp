/*
 * Checks the byte classification and case-folding functions over all 256 byte values. A table of
 * boundary bytes pins each class, and loops show that folding changes only letters and that upper
 * and lower forms map back and forth. Further tests cover signed plain chars, in-place string
 * conversion, and copies that keep zero bytes.
 */
#include "core/chars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row per byte worth checking: which classes claim it.
struct ClassRow {
  // The byte being classified, kept unsigned so that values from 128 to 255 can be written as
  // plain numbers.
  unsigned char c;
  // The expected result of each class test, in the column order of the table.
  bool blank, digit, hex, control, printable, letter, punct, upper, lower;
};

// clang-format off
const ClassRow kClassRows[] = {
  //  c     blank  digit  hex    ctrl   print  letter punct  upper  lower
  {0,       false, false, false, true,  false, false, true,  false, false},
  {7,       false, false, false, true,  false, false, true,  false, false},
  {8,       true,  false, false, true,  false, false, false, false, false},
  {'\t',    true,  false, false, true,  false, false, false, false, false},
  {13,      true,  false, false, true,  false, false, false, false, false},
  {14,      false, false, false, true,  false, false, true,  false, false},
  {31,      false, false, false, true,  false, false, true,  false, false},
  {' ',     true,  false, false, false, true,  false, false, false, false},
  {'!',     false, false, false, false, true,  false, true,  false, false},
  {'/',     false, false, false, false, true,  false, true,  false, false},
  {'0',     false, true,  true,  false, true,  false, false, false, false},
  {'9',     false, true,  true,  false, true,  false, false, false, false},
  {':',     false, false, false, false, true,  false, true,  false, false},
  {'@',     false, false, false, false, true,  false, true,  false, false},
  {'A',     false, false, true,  false, true,  true,  false, true,  false},
  {'F',     false, false, true,  false, true,  true,  false, true,  false},
  {'G',     false, false, false, false, true,  true,  false, true,  false},
  {'Z',     false, false, false, false, true,  true,  false, true,  false},
  {'[',     false, false, false, false, true,  false, true,  false, false},
  {'`',     false, false, false, false, true,  false, true,  false, false},
  {'a',     false, false, true,  false, true,  true,  false, false, true},
  {'f',     false, false, true,  false, true,  true,  false, false, true},
  {'g',     false, false, false, false, true,  true,  false, false, true},
  {'z',     false, false, false, false, true,  true,  false, false, true},
  {'{',     false, false, false, false, true,  false, true,  false, false},
  {'~',     false, false, false, false, true,  false, true,  false, false},
  {127,     false, false, false, true,  false, false, true,  false, false},
  {128,     false, false, false, false, false, false, true,  false, false},
  {192,     false, false, false, false, false, false, true,  false, false},  // A grave: not a letter here
  {196,     false, false, false, false, false, true,  false, true,  false},  // A umlaut
  {214,     false, false, false, false, false, true,  false, true,  false},  // O umlaut
  {220,     false, false, false, false, false, true,  false, true,  false},  // U umlaut
  {223,     false, false, false, false, false, false, true,  false, false},  // sharp s
  {228,     false, false, false, false, false, true,  false, false, true},   // a umlaut
  {246,     false, false, false, false, false, true,  false, false, true},   // o umlaut
  {252,     false, false, false, false, false, true,  false, false, true},   // u umlaut
  {255,     false, false, false, false, false, false, true,  false, false},
};
// clang-format on

TEST(CharClasses, ClassifyBoundaryBytes) {
  for (const ClassRow& row : kClassRows) {
    // The byte's value is shown as a number in failure messages, because many rows are not
    // printable.
    SCOPED_TRACE(int(row.c));
    EXPECT_EQ(IsBlank(row.c), row.blank);
    EXPECT_EQ(IsDigit(row.c), row.digit);
    EXPECT_EQ(IsHexDigit(row.c), row.hex);
    EXPECT_EQ(IsControl(row.c), row.control);
    EXPECT_EQ(IsPrintable(row.c), row.printable);
    EXPECT_EQ(IsLetter(row.c), row.letter);
    // IsLetterOrDigit is not given its own column. It must equal the letter and digit columns
    // combined.
    EXPECT_EQ(IsLetterOrDigit(row.c), row.letter || row.digit);
    EXPECT_EQ(IsPunct(row.c), row.punct);
    EXPECT_EQ(IsUpper(row.c), row.upper);
    EXPECT_EQ(IsLower(row.c), row.lower);
  }
}

TEST(CharClasses, AcceptPlainSignedChars) {
  const char umlaut = static_cast<char>(228);  // negative where char is signed
  EXPECT_TRUE(IsLetter(umlaut));
  EXPECT_TRUE(IsLower(umlaut));
  // The result must compare equal to 196, so it cannot come back as a negative plain char.
  EXPECT_EQ(ToUpper(umlaut), 196);
}

TEST(CaseFolding, ToUpperChangesOnlyTheTwentyNineLetters) {
  int changed = 0;
  for (int c = 0; c < 256; ++c) {
    unsigned char upper = ToUpper(static_cast<unsigned char>(c));
    // Bytes that fold to themselves are skipped. Only changed bytes are counted and checked.
    if (upper == c) continue;
    ++changed;
    EXPECT_TRUE(IsLower(static_cast<unsigned char>(c))) << c;
    EXPECT_TRUE(IsUpper(upper)) << c;
    // Each changed byte must be lowercase and must come back from its uppercase form, so folding
    // cannot merge two letters.
    EXPECT_EQ(ToLower(upper), c) << c;
  }
  // 26 ASCII letters plus the 3 extra lowercase letters in the table, 29 in all.
  EXPECT_EQ(changed, 26 + 3);
}

TEST(CaseFolding, PairsOfLetters) {
  const struct {
    unsigned char lower, upper;
  } pairs[] = {{'a', 'A'}, {'m', 'M'}, {'z', 'Z'}, {228, 196}, {246, 214}, {252, 220}};
  for (const auto& p : pairs) {
    EXPECT_EQ(ToUpper(p.lower), p.upper);
    // Folding is idempotent: an uppercase letter stays the same under ToUpper, and a lowercase one
    // under ToLower.
    EXPECT_EQ(ToUpper(p.upper), p.upper);
    EXPECT_EQ(ToLower(p.upper), p.lower);
    EXPECT_EQ(ToLower(p.lower), p.lower);
  }
  // Neighbours of the letters stay as they are.
  const int neighbours[] = {'@', '[', '`', '{', 0xC0, 0xDF, 0xE0, 0xFF};
  // The bytes just before and after each letter range, checked so that off-by-one range bounds
  // would show up.
  for (int c : neighbours) {
    EXPECT_EQ(ToUpper(c), c) << int(c);
    EXPECT_EQ(ToLower(c), c) << int(c);
  }
}

TEST(CaseFolding, WholeStringsInPlaceAndCopies) {
  // The literal is split after \xDF because the following 'e' is a hex digit, which would
  // otherwise be read as part of the escape.
  char text[] = "Gr\xFC\xDF" "e aus K\xD6ln, 42!";
  // StrUpper changes the buffer in place and returns the same pointer.
  EXPECT_EQ(StrUpper(text), text);
  // Split after \xDF for the same reason, because 'E' is also a hex digit. The byte \xDF itself
  // stays unchanged in both directions.
  EXPECT_STREQ(text, "GR\xDC\xDF" "E AUS K\xD6LN, 42!");
  EXPECT_EQ(StrLower(text), text);
  EXPECT_STREQ(text, "gr\xFC\xDF" "e aus k\xF6ln, 42!");

  using namespace std::string_literals;
  EXPECT_EQ(UpperCase("a\0\xE4z"s), "A\0\xC4Z"s);  // views may hold zero bytes
  // A plain literal without the s suffix, so it ends at its first zero byte as usual.
  EXPECT_EQ(LowerCase("\xC4\xD6\xDCXy"), "\xE4\xF6\xFCxy");
}

}  // namespace
