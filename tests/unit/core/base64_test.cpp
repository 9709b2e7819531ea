/*
 * Checks Base64 encoding in the standard and name-safe alphabets against fixed expected strings.
 * It covers padding for inputs of every length modulo three, and inputs holding zero bytes.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(Base64, EncodesTextInBothAlphabets) {
  const struct {
    const char* text;
    const char* standard;
    const char* nameSafe;
  } rows[] = {
      {"", "", ""},
      {"a", "YQ==", "YQ--"},
      {"ab", "YWI=", "YWI-"},
      {"abc", "YWJj", "YWJj"},
      {"abcd", "YWJjZA==", "YWJjZA--"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE-"},
      {"user:pass word", "dXNlcjpwYXNzIHdvcmQ=", "dXNlcjpwYXNzIHdvcmQ-"},
      {"\xFB\xFF", "+/8=", "._8-"},  // values 62 and 63
      {"\xFF\xFF\xFF", "////", "____"},
  };
  // Each row is checked in both alphabets, through the buffer form and through the string form.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const struct {
      const char* alphabet;
      const char* expected;
    } alphabets[] = {{kBase64Standard, row.standard}, {kBase64NameSafe, row.nameSafe}};
    for (const auto& a : alphabets) {
      size_t length = std::strlen(a.expected);
      std::vector<char> out(length + 1, '#');  // exactly the room promised
      // The buffer form returns a quarter of the encoded length. For example, an 8-character
      // result gives 2.
      EXPECT_EQ(Base64Encode(out.data(), row.text, a.alphabet), length / 4);
      EXPECT_STREQ(out.data(), a.expected);
      // The string form must give the same text as the buffer form.
      EXPECT_EQ(Base64(row.text, a.alphabet), a.expected);
    }
  }
}

TEST(Base64, EncodesBytesWithZeros) {
  // A 16-byte digest may hold zero bytes; they are encoded, not taken as the end.
  const std::string digest = "\x00\x01\x02\x00\xFE\xFF\x10\x20\x30\x00\x00\x00\x7F\x80\x81\x00"s;
  EXPECT_EQ(Base64(digest, kBase64Standard), "AAECAP7/ECAwAAAAf4CBAA==");
  EXPECT_EQ(Base64(digest, kBase64NameSafe), "AAECAP7_ECAwAAAAf4CBAA--");
  // Leading zero bytes form a full 3-byte group, so the output has no padding.
  EXPECT_EQ(Base64("\0\0\xFE"s, kBase64Standard), "AAD+");
}

}  // namespace
