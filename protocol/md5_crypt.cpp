/*
 * Md5Crypt computes the MD5-based crypt string from a password and salt. It first hashes the
 * password, salt and password into an alternate digest. It then mixes that digest with the
 * password, the "$1$" magic and the salt into a main digest, and rehashes the result through 1000
 * rounds. The final 16 bytes are written as 22 characters of the crypt alphabet.
 */
#include "protocol/md5_crypt.h"

#include "protocol/md5.h"
#include "protocol/secure_clear.h"

namespace {
constexpr char kMagic[] = "$1$";
constexpr char kCryptDigits[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Emits `count` characters, taking the lowest 6 bits first; for example, value 65 with count 2
// gives kCryptDigits[1] and then kCryptDigits[1].
void AppendDigits(std::string& out, uint32_t value, int count) {
  while (count-- > 0) {
    out += kCryptDigits[value & 0x3F];
    value >>= 6;
  }
}
}  // namespace

std::string Md5Crypt(std::string_view password, std::string_view salt) {
  // Only the first 8 salt bytes count, and the salt written into the result is this cut one.
  salt = salt.substr(0, 8);

  Md5Digest alternate;
  {
    Md5 md5;
    md5.Update(password);
    md5.Update(salt);
    md5.Update(password);
    alternate = md5.Finish();
  }
  Md5 main;
  main.Update(password);
  main.Update(kMagic);
  main.Update(salt);
  // The alternate digest is fed once for each full 16 bytes of password length and then in part: a
  // 20-byte password adds 16 digest bytes and then 4.
  for (size_t left = password.size(); left > 0; left -= left > 16 ? 16 : left)
    main.Update(DigestBytes(alternate).substr(0, left > 16 ? 16 : left));
  const char first = password.empty() ? '\0' : password[0];
  // Walks the bits of the password length from the lowest. A set bit adds a zero byte and a clear
  // bit adds the first password character; length 5 (binary 101) adds zero, first, zero.
  for (size_t bits = password.size(); bits; bits >>= 1)
    main.Update(bits & 1 ? std::string_view("\0", 1) : std::string_view(&first, 1));
  Md5Digest digest = main.Finish();

  // Odd rounds start with the password and even rounds with the digest. Rounds not divisible by 3
  // add the salt, and rounds not divisible by 7 add the password again.
  for (int round = 0; round < 1000; ++round) {
    Md5 md5;
    if (round & 1)
      md5.Update(password);
    else
      md5.Update(DigestBytes(digest));
    if (round % 3) md5.Update(salt);
    if (round % 7) md5.Update(password);
    if (round & 1)
      md5.Update(DigestBytes(digest));
    else
      md5.Update(password);
    digest = md5.Finish();
  }

  std::string out = kMagic;
  out.append(salt).append("$");
  // Each row packs three digest bytes into 24 bits, which become 4 characters; byte 11 alone gives
  // 2 more, so 5×4+2 = 22 characters.
  static const int kTriples[5][3] = {{0, 6, 12}, {1, 7, 13}, {2, 8, 14}, {3, 9, 15}, {4, 10, 5}};
  for (const auto& t : kTriples)
    AppendDigits(out, static_cast<uint32_t>(digest[t[0]]) << 16 | digest[t[1]] << 8 | digest[t[2]], 4);
  AppendDigits(out, digest[11], 2);
  SecureClear(alternate.data(), alternate.size());
  SecureClear(digest.data(), digest.size());
  return out;
}
