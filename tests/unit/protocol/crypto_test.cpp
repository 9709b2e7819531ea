// MD5 (RFC 1321's test suite), MD5-crypt (checked with `openssl passwd -1`)
// and the challenge response (checked with the local chat service's own
// computation, tools/localservice/localsvc/auth.py).
#include <gtest/gtest.h>

#include <string>

#include "protocol/challenge_response.h"
#include "protocol/md5.h"
#include "protocol/md5_crypt.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// Two lowercase hex digits per byte, high nibble first, matching how the expected digests are
// printed.
std::string HexDigest(const Md5Digest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Covers inputs from empty to 80 bytes; the last spans more than one 64-byte MD5 block.
TEST(Md5, MatchesTheRfc1321TestSuite) {
  const struct {
    const char* text;
    const char* digest;
  } rows[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(HexDigest(Md5Of(row.text)), row.digest);
    // The same bytes given in pieces of every size.
    std::string text = row.text;
    // Piece sizes 1, 8, 15 … 64 fall on both sides of the 64-byte block, so Update must carry a
    // partial block across calls. The last substr may be shorter than the piece size.
    for (size_t piece = 1; piece <= 65; piece += 7) {
      Md5 md5;
      for (size_t i = 0; i < text.size(); i += piece) md5.Update(std::string_view(text).substr(i, piece));
      EXPECT_EQ(HexDigest(md5.Finish()), row.digest) << "pieces of " << piece;
    }
  }
}

TEST(Md5Crypt, MatchesOpensslPasswd1) {
  // Each expected value is the output of `openssl passwd -1 -salt SALT PASSWORD`.
  const struct {
    const char* password;
    const char* salt;
    const char* crypt;
  } rows[] = {
      {"demo", "_7Tq91wK", "$1$_7Tq91wK$trNclj5Hqbj84P8Yuz7Ko/"},
      {"secret", "_7Tq91wK", "$1$_7Tq91wK$rWyAoIcidHWmx2kjXO7bH1"},
      {"password", "saltsalt", "$1$saltsalt$qjXMvbEw8oaL.CzflDtaK/"},
      {"a", "ab", "$1$ab$NM4FR4Dl/CzoTSJTd3YJ3."},
      {"", "xyz", "$1$xyz$kjXWClpYD0.j9bPLUk/Ii."},
      {"ThisIsAVeryLongPassword1234567890", "12345678", "$1$12345678$/Opxia.wdiASKgBnsJDS2."},
      {"p@ss w0rd!", "Ab.$/9", "$1$Ab.$/9$ppWkIE3I59HhB582u62kk/"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.password);
    EXPECT_EQ(Md5Crypt(row.password, row.salt), row.crypt);
  }
  // The result equals the first row's, so the extra salt characters change nothing.
  EXPECT_EQ(Md5Crypt("demo", "_7Tq91wKextra"), "$1$_7Tq91wK$trNclj5Hqbj84P8Yuz7Ko/");  // at most 8 salt characters
}

// Each row hashes the same user and password with a different challenge, so each of the five
// orders is run once. Every answer is 22 characters followed by "--".
TEST(ChallengeResponse, MatchesTheServicesComputationInAllFiveOrders) {
  const struct {
    const char* challenge;  // (s[15] & 7) % 5 picks the order: 0, 1, 2, 3, 4
    const char* first;
    const char* second;
  } rows[] = {
      {"ibxUdl7dXTPyLsxPFkThf4Vu", "6EsynYAfWE55vVr31ubjUw--", "MXWbvMQashgqtqVPBAHV2w--"},
      {"U8JZpDE0iGXlD6gNCFbaEPFj", "V2Hu4cMKJ4way4ej4XKOTQ--", "vWOHx.fmEW7ry3Gp8K1Xig--"},
      {"iHkTj0rLGlkoMXGjtEkDnNfr", "OOReaQxmyB3I1EwHW_7m7w--", "3asK4kk62JiioR6Y1BbgAg--"},
      {"UVsWmflzdE1F8ResqEDusTpk", "3LZS4O_ffAD3zoPbVVMYsQ--", "pEnSt55exr_LrsixkXK6Xw--"},
      {"bD0kH8Oool8DklZDOCj2ISaJ", "SGmok0cMviUXIrcVt9Dv4Q--", "fwakkLqPqn_YJAjZiFDE7A--"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.challenge);
    ChallengeAnswer answer = ComputeChallengeAnswer("tester", "secret", row.challenge);
    EXPECT_EQ(answer.first, row.first);
    EXPECT_EQ(answer.second, row.second);
  }
  // Sixteen characters is the shortest challenge that has s[15], the character that picks the
  // order; the 15-character case below gets empty answers.
  ChallengeAnswer shortest = ComputeChallengeAnswer("Tester", "demo", "0123456789abcdef");
  EXPECT_EQ(shortest.first, "OxrVsMIydG5U1dSn5wrhiQ--");
  EXPECT_EQ(shortest.second, "R79zbUJemVZVWptRHehkLg--");
  // Shorter challenges are never indexed.
  EXPECT_TRUE(ComputeChallengeAnswer("Tester", "demo", "0123456789abcde").first.empty());
}

}  // namespace
