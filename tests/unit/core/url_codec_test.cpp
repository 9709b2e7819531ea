/*
 * Checks URL percent-encoding and decoding in their std::string_view and zero-terminated buffer
 * forms. Rows show which punctuation, control and high bytes become upper-case %XX escapes and
 * which pass through, with an optional '+' for a space. The bounded encoder stops rather than
 * split an escape. Decoding turns '+' into a space and valid %XX into a byte, and leaves malformed
 * escapes as they are.
 */
#include "core/url_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(UrlEncode, EncodesReservedAndUnprintableBytes) {
  const struct {
    std::string text;
    bool spaceAsPlus;
    std::string expected;
  } rows[] = {
      {"a b-c", true, "a+b%2Dc"},
      {"a b-c", false, "a b%2Dc"},
      {":\\\"#%<>&+=-?", true, "%3A%5C%22%23%25%3C%3E%26%2B%3D%2D%3F"},
      {"/~._!*'(),;@$[]{}|^`", true, "/~._!*'(),;@$[]{}|^`"},
      {"\t\r\n\x7F\x80\xE4\xFF", false, "%09%0D%0A%7F%80%E4%FF"},
      {"", true, ""},
      {"Abc123", false, "Abc123"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(UrlEncode(std::string_view(row.text), row.spaceAsPlus), row.expected);
    char out[128];
    EXPECT_EQ(UrlEncode(out, row.text.c_str(), sizeof out, row.spaceAsPlus), row.expected.size());
    EXPECT_EQ(std::string(out), row.expected);
  }
  EXPECT_EQ(UrlEncode("a\0b"s, false), "a%00b");
}

TEST(UrlEncode, StopsWhenFewerThanFourBytesRemain) {
  const struct {
    const char* text;
    size_t capacity;
    const char* expected;
  } rows[] = {
      {"abcdef", 4, "a"},   {"abcdef", 6, "abc"},  {"abcdef", 10, "abcdef"}, {"abcdef", 9, "abcdef"},
      {"abcdef", 8, "abcde"}, {"a?b", 6, "a%3F"}, {"a?b", 7, "a%3F"}, {"a?b", 8, "a%3Fb"},    {"??", 6, "%3F"},
      {"abc", 3, ""},       {"abc", 1, ""},
  };
  // A byte is written only while at least four bytes remain, enough for an escape and the
  // terminator. With capacity 6, "abc" fits, but only three remain before 'd'. "a?b" needs 8 for
  // the 'b' after the four bytes of "a%3F".
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " in " + std::to_string(row.capacity));
    std::vector<char> out(row.capacity, '#');  // exactly the capacity: a write beyond is caught
    EXPECT_EQ(UrlEncode(out.data(), row.text, row.capacity, false), std::strlen(row.expected));
    EXPECT_STREQ(out.data(), row.expected);
  }
  // A zero capacity writes nothing and returns 0.
  char untouched = '#';
  EXPECT_EQ(UrlEncode(&untouched, "abc", 0, false), 0u);
  EXPECT_EQ(untouched, '#');
}

TEST(UrlDecode, DecodesInPlaceAndFromViews) {
  const struct {
    const char* text;
    std::string inPlace;
    // The in-place decoder leaves "%00" alone, because a zero byte would cut zero-terminated text
    // short. The view form does decode it.
    std::string fromView;
  } rows[] = {
      {"a+b%2Dc", "a b-c", "a b-c"},
      {"%41%62%7e%7E", "Ab~~", "Ab~~"},
      {"100%", "100%", "100%"},
      {"100%4", "100%4", "100%4"},  // a trailing percent sign and one digit stay
      {"%G1%1G%%41", "%G1%1G%A", "%G1%1G%A"},
      {"%E4%c4", "\xE4\xC4", "\xE4\xC4"},
      {"a%00b", "a%00b", "a\0b"s},  // a zero byte would cut zero-terminated text short
      {"++", "  ", "  "},
      {"", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    std::string text = row.text;
    // Decoding in place returns the new length, so it can be compared with the expected text.
    EXPECT_EQ(UrlDecode(text.data()), row.inPlace.size());
    EXPECT_EQ(std::string(text.c_str()), row.inPlace);
    EXPECT_EQ(UrlDecode(std::string_view(row.text)), row.fromView);
  }
}

TEST(UrlCodec, DecodingUndoesEncoding) {
  std::string all;
  // Byte 0 is left out because the zero-terminated forms cannot carry it.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  for (bool plus : {false, true}) EXPECT_EQ(UrlDecode(UrlEncode(all, plus)), all) << plus;
  // An escape takes three bytes, and the bounded encoder needs four remaining, so four bytes per
  // input byte is more than enough.
  std::vector<char> buffer(4 * all.size());
  UrlEncode(buffer.data(), all.c_str(), buffer.size(), true);
  UrlDecode(buffer.data());
  EXPECT_EQ(std::string(buffer.data()), all);
}

}  // namespace
