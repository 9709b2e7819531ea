/*
 * Checks the printf-like formatter in its four forms: FormatString returns a std::string,
 * FormatText writes to an unbounded buffer, FormatTextN stops at a capacity, and FormatTextV and
 * FormatStringV take a va_list. Table rows pair a format and its arguments with the expected text.
 * Each row is formatted as it is built, and all are checked afterwards. Unknown conversions are
 * checked through ScriptedAnswers, which collects the questions raised during formatting, each
 * carrying the format as its text. Bounded buffers are sized exactly, so a write beyond the
 * capacity is caught.
 */
#include "core/text_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/scripted_answers.h"

namespace {

// got is filled when the row is built, so a whole table is formatted before any row is checked.
struct Row {
  const char* format;
  std::string got;
  const char* expected;
};

// One row: the format, what FormatString made of it and the arguments, and the
// text expected.
#define ROW(expected, format, ...) Row{format, FormatString(format __VA_OPT__(, ) __VA_ARGS__), expected}

// On a mismatch the format is printed, since the arguments are no longer at hand.
void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) EXPECT_EQ(row.got, row.expected) << "format: " << row.format;
}

TEST(FormatText, Numbers) {
  // "%5.2d" of 3: precision 2 gives "03", and width 5 adds three spaces. %h keeps the low 16 bits
  // as a signed value, so 0x12345 becomes 0x2345 = 9029 and 65535 becomes -1. %u of -1 gives
  // 4294967295.
  ExpectRows({
      ROW("   03", "%5.2d", 3),
      ROW("-3   |", "%-5d|", -3),
      ROW("-0003", "%05d", -3),
      ROW("", "%.0d", 0),
      ROW("", "%.d", 0),  // a bare "." is precision zero
      ROW("     ", "%5.0d", 0),
      ROW("0", "%d", 0),
      ROW("7", "%.0d", 7),
      ROW("  007", "%05.3d", 7),  // a precision turns the "0" flag off
      ROW("7    |", "%-05d|", 7),  // so does "-"
      ROW("-007", "%.3d", -7),
      ROW("  -007", "%6.3d", -7),
      ROW("-2147483648 2147483647", "%d %i", INT_MIN, INT_MAX),
      ROW("-1", "%h", 65535),
      ROW("-32768 32767 9029", "%h %h %h", 32768, 32767, 0x12345),
      ROW("4294967295", "%u", -1),
      ROW("ff FF", "%x %X", 255, 255),
      ROW("deadbeef", "%x", 0xDEADBEEFu),
      ROW("000000ff", "%08x", 255),
      ROW(" 0xA", "%3s%X", "0x", 10),
      ROW("17 0", "%o %o", 15, 0),
      ROW("1", "%1d", 1),
      ROW("12345", "%3d", 12345),  // the width never cuts
      ROW("-5 abc 4294967295", "%ld %lx %lu", -5L, 0xABCL, 4294967295UL),
  });
}

TEST(FormatText, StarTakesWidthAndPrecisionFromArguments) {
  // A star takes its value from the next argument in order, width before precision, and both
  // before the value itself.
  ExpectRows({
      ROW("   7", "%*d", 4, 7),
      ROW("7   |", "%*d|", -4, 7),  // a negative width justifies left
      ROW("  007", "%*.*d", 5, 3, 7),
      ROW("ab", "%.*s", 2, "abcdef"),
      ROW("abcdef", "%.*s", -1, "abcdef"),  // a negative precision counts as none
      ROW("ab   |", "%-*.*s|", 5, 2, "abcdef"),
  });
}

TEST(FormatText, StringsAndCharacters) {
  ExpectRows({
      ROW("abc", "%.3s", "abcdef"),
      ROW("(NULL)", "%s", static_cast<const char*>(nullptr)),
      ROW("  (NUL", "%6.4s", static_cast<const char*>(nullptr)),
      ROW("", "%.0s", "abc"),
      ROW("     ", "%5.s", "abc"),
      ROW("  abc|abc  |", "%5s|%-5s|", "abc", "abc"),
      ROW("   ab", "%05s", "ab"),  // strings are padded with spaces only
      ROW("abcdef", "%2s", "abcdef"),
      ROW("A", "%c", 'A'),
      ROW("A", "%c", 'A' + 256),  // the low byte
      ROW("\xE4", "%c", 0xE4),
      ROW("    A|A  |", "%5c|%-3c|", 'A', 'A'),
      ROW("A", "%.0c", 'A'),  // a character always has precision 1
      ROW("[]", "[%c]", 0),   // the zero byte prints nothing
      ROW("100%", "%d%%", 100),
      ROW("", ""),
      ROW("no conversions", "no conversions"),
      ROW("100%d", "%s", "100%d"),  // text from others goes in as an argument, never as the format
  });
}

TEST(FormatText, ReadsNoMoreOfAStringThanThePrecision) {
  const char unterminated[3] = {'a', 'b', 'c'};  // ASan catches a read past it
  // The formatter must stop after the precision's worth of bytes, since the array has no
  // terminator.
  EXPECT_EQ(FormatString("%.3s|%.2s", unterminated, unterminated), "abc|ab");
}

TEST(FormatText, UnknownConversionShowsTheFormatAndPrintsNothing) {
  const struct {
    const char* format;
    const char* expected;
    int boxes;
  } rows[] = {
      {"x%fy%d", "xy5", 1},      // no argument consumed by the unknown one
      {"%n%d", "5", 1},
      {"%5.2e|%d", "|5", 1},
      {"%+d", "d", 1},           // '+' is no flag here: it is the letter
      {"%lld", "d", 1},          // one "l" only
      {"%5%%d", "5", 1},         // "%" only as "%%"
      {"%q%w%d", "5", 2},
      {"%d%", "5", 1},           // ends inside a conversion: stops there
      {"%d%-05", "5", 1},
  };
  // Each row gets its own ScriptedAnswers, so questions do not carry over between rows. The
  // literal text is kept, the unknown conversion prints nothing and takes no argument, so only the
  // 5 shows. boxes is the number of questions expected.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.format);
    ScriptedAnswers answers;
    char out[32];
    size_t length = FormatText(out, row.format, 5, 6, 7);
    EXPECT_STREQ(out, row.expected);
    EXPECT_EQ(length, std::strlen(row.expected));
    auto questions = answers.Questions();
    ASSERT_EQ(questions.size(), size_t(row.boxes));
    for (const auto& q : questions) {
      EXPECT_EQ(q.text, row.format);
      EXPECT_EQ(q.title, "My_sprintf unrecognized escape");
    }
  }
}

TEST(FormatText, KnownConversionsAskNothing) {
  ScriptedAnswers answers;
  // Arguments in order: 1L for "%-05.3ld", then 3, 1 and "s" for "%*.*s", 1 for %h, 'c', 8 for %o,
  // 10 for %X, 1 for %i and 2u for %u.
  FormatString("%-05.3ld %*.*s %h %c %% %o %X %i %u", 1L, 3, 1, "s", 1, 'c', 8, 10, 1, 2u);
  EXPECT_TRUE(answers.Questions().empty());
}

TEST(FormatTextN, NeverWritesPastTheCapacity) {
  const struct {
    size_t capacity;
    const char* expected;
  } rows[] = {{1, ""}, {2, "v"}, {8, "value=-"}, {11, "value=-42 "}, {12, "value=-42 |"}, {40, "value=-42 |"}};
  // The capacity includes the terminator: "value=-42 |" has 11 characters and needs 12, and
  // capacity 8 keeps 7. The returned length counts what was written, not what would have fit.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.capacity);
    std::vector<char> out(row.capacity, '#');  // exactly the capacity: a write beyond is caught
    size_t length = FormatTextN(out.data(), out.size(), "%s=%-4d|", "value", -42);
    EXPECT_STREQ(out.data(), row.expected);
    EXPECT_EQ(length, std::strlen(row.expected));
  }
  // A zero capacity writes nothing, not even a terminator, and returns 0.
  char untouched = '#';
  EXPECT_EQ(FormatTextN(&untouched, 0, "%s", "abc"), 0u);
  EXPECT_EQ(untouched, '#');
}

TEST(FormatTextN, CutsWideFieldsToo) {
  std::vector<char> out(10, '#');
  // Width and precision are cut like any other text: ten bytes hold nine characters and the
  // terminator.
  EXPECT_EQ(FormatTextN(out.data(), out.size(), "%1000d", 5), 9u);
  EXPECT_STREQ(out.data(), "         ");
  EXPECT_EQ(FormatTextN(out.data(), out.size(), "%-1000s|", "ab"), 9u);
  EXPECT_STREQ(out.data(), "ab       ");
  EXPECT_EQ(FormatTextN(out.data(), out.size(), "%.100d", 5), 9u);
  EXPECT_STREQ(out.data(), "000000000");
}

TEST(FormatText, LongFieldsBeyondTheDigitScratch) {
  // Precision 80 of -1 gives the sign, then 79 zeros and the digit, 80 digits in all. The
  // 5000-byte string needs 5001 bytes for its terminator.
  EXPECT_EQ(FormatString("%.80d", -1), "-" + std::string(79, '0') + "1");
  EXPECT_EQ(FormatString("%0200x", 1), std::string(199, '0') + "1");
  std::string big(5000, 'z');
  char* out = new char[5001];
  EXPECT_EQ(FormatText(out, "%s", big.c_str()), 5000u);
  EXPECT_EQ(std::string(out), big);
  delete[] out;
}

// A va_list can only be started inside a variadic function, so these wrappers are what reach the V
// forms.
size_t ForwardV(char* out, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  size_t length = FormatTextV(out, capacity, format, args);
  va_end(args);
  return length;
}

std::string ForwardStringV(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return text;
}

TEST(FormatText, VariantsAgree) {
  const char* format = "%s: %5.3d %-4x|%c";
  char unbounded[64], bounded[64], forwarded[64];
  // "%5.3d" of 12 pads "012" to five places, and "%-4x" of 0xAB gives "ab" followed by two spaces.
  // Every form must produce the same text and length.
  size_t a = FormatText(unbounded, format, "n", 12, 0xAB, '!');
  size_t b = FormatTextN(bounded, sizeof bounded, format, "n", 12, 0xAB, '!');
  size_t c = ForwardV(forwarded, sizeof forwarded, format, "n", 12, 0xAB, '!');
  EXPECT_STREQ(unbounded, "n:   012 ab  |!");
  EXPECT_STREQ(bounded, unbounded);
  EXPECT_STREQ(forwarded, unbounded);
  EXPECT_EQ(a, std::strlen(unbounded));
  EXPECT_EQ(b, a);
  EXPECT_EQ(c, a);
  EXPECT_EQ(ForwardStringV(format, "n", 12, 0xAB, '!'), unbounded);
}

}  // namespace
