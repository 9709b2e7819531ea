/*
 * Scores a password by its character classes and its length, and warns the given window when the
 * password is weak.
 */
#include "protocol/password_strength.h"

#include "core/chars.h"
#include "protocol/protocol_notices.h"

bool PasswordIsStrong(std::string_view password) {
  bool lower = false, upper = false, digit = false, other = false;
  for (char c : password) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (IsLower(b))
      lower = true;
    else if (IsUpper(b))
      upper = true;
    else if (IsDigit(b))
      digit = true;
    else
      other = true;
  }
  // Examples: "abcdef" scores 1 and is weak; "abcdeF" scores 2 and is strong; "ABCDE1" scores 1 +
  // 1 = 2 and is strong. Any password of 17 or more characters passes whatever its score.
  int score = lower ? 1 : 0;
  if (upper) score = lower ? 2 : 1;
  score += (digit ? 1 : 0) + (other ? 1 : 0);
  return password.size() > 16 || (password.size() >= 6 && score >= 2);
}

void CheckPasswordStrength(platform::Window window, std::string_view password) {
  if (!PasswordIsStrong(password)) Notify(window, {.kind = ProtocolNotice::Kind::WeakPassword});
}
