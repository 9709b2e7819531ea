/*
 * Computes the two challenge responses from two password secrets. One is the Y64 of the password's
 * MD5, the other the Y64 of Md5Crypt with a fixed salt. Each secret is joined with the user name
 * and the challenge in an order chosen by challenge byte 15, then digested and Y64-encoded again.
 * Every intermediate is cleared.
 */
#include "protocol/challenge_response.h"

#include "core/base64.h"
#include "protocol/md5.h"
#include "protocol/md5_crypt.h"
#include "protocol/secure_clear.h"

namespace {
constexpr char kCryptSalt[] = "_7Tq91wK";

std::string Y64(std::string_view bytes) { return Base64(bytes, kBase64NameSafe); }

std::string Y64OfMd5(std::string_view bytes) {
  Md5Digest digest = Md5Of(bytes);
  std::string encoded = Y64(DigestBytes(digest));
  SecureClear(digest.data(), digest.size());
  return encoded;
}

// Builds b + the three parts in the order of the challenge's pattern.
std::string Compose(int pattern, char b, std::string_view secret, std::string_view user, std::string_view s) {
  std::string out(1, b);
  switch (pattern) {
    case 1: out.append(user).append(s).append(secret); break;
    case 2: out.append(s).append(secret).append(user); break;
    case 4: out.append(secret).append(s).append(user); break;
    default: out.append(secret).append(user).append(s); break;  // 0 and 3
  }
  return out;
}
}  // namespace

ChallengeAnswer ComputeChallengeAnswer(std::string_view user, std::string_view password, std::string_view s) {
  // Shorter challenges give an empty answer, because bytes up to index 15 are read.
  if (s.size() < kMinChallengeLength) return {};
  auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  std::string crypt = Md5Crypt(password, kCryptSalt);
  std::string k = Y64(crypt);
  std::string p = Y64OfMd5(password);
  // Byte 15 of 0x37 gives 7 % 5 = 2: pattern 2 takes b from s[s[9] & 15] and builds b + challenge
  // + secret + user. The & 15 keeps the index within the 16 guaranteed bytes.
  const int pattern = (at(15) & 7) % 5;
  static const int kIndexSource[5] = {7, 9, 15, 1, 3};
  const char b = s[at(kIndexSource[pattern]) & 15];
  std::string s1 = Compose(pattern, b, p, user, s);
  std::string s2 = Compose(pattern, b, k, user, s);
  ChallengeAnswer answer{Y64OfMd5(s1), Y64OfMd5(s2)};
  SecureClear(crypt);
  SecureClear(k);
  SecureClear(p);
  SecureClear(s1);
  SecureClear(s2);
  return answer;
}
