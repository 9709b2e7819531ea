// Code-page text to UTF-8 and back, the same table on both builds.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row converts code-page text to UTF-8 and back, so one table checks both directions,
// including a UTF-8 code page that passes through unchanged, empty text and plain ASCII.
TEST(CodePage, TextOfACodePageReadsAsUtf8AndBack) {
  const struct {
    unsigned codePage;
    std::string text;
    std::string utf8;
  } rows[] = {
      {1252, "a\xE4\xFF", "a\xC3\xA4\xC3\xBF"},
      {1252, "\x80\x8A\x9F\xA0", "\xE2\x82\xAC\xC5\xA0\xC5\xB8\xC2\xA0"},
      {1251, "\xE0\xE1\xE2", "\xD0\xB0\xD0\xB1\xD0\xB2"},
      {1251, "\xA8\xB8\xC0\xFF", "\xD0\x81\xD1\x91\xD0\x90\xD1\x8F"},
      {1251, "\x88\xB9", "\xE2\x82\xAC\xE2\x84\x96"},
      {28591, "\xE4\xA0", "\xC3\xA4\xC2\xA0"},
      {65001, "\xC3\xA4", "\xC3\xA4"},
      {1252, "", ""},
      {1251, "plain", "plain"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.codePage) + " " + row.text);
    // The pre-filled output shows the call replaces its contents rather than appending to them.
    std::string utf8 = "untouched";
    ASSERT_TRUE(platform::CodePageToUtf8(row.text, row.codePage, &utf8));
    EXPECT_EQ(utf8, row.utf8);
    std::string back = "untouched";
    ASSERT_TRUE(platform::Utf8ToCodePage(row.utf8, row.codePage, &back));
    EXPECT_EQ(back, row.text);
  }
}

// An unconvertible code page returns false and leaves the pre-filled output as it was.
TEST(CodePage, ACodePageTheSystemCannotConvertLeavesTheOutputAlone) {
  std::string out = "untouched";
  EXPECT_FALSE(platform::CodePageToUtf8("abc", 12345, &out));
  EXPECT_EQ(out, "untouched");
}

}  // namespace
