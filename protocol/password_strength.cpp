#include "protocol/password_strength.h"

#include "core/chars.h"
#include "core/service_hosts.h"
#include "protocol/system_lines.h"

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
  int score = lower ? 1 : 0;
  if (upper) score = lower ? 2 : 1;
  score += (digit ? 1 : 0) + (other ? 1 : 0);
  return password.size() > 16 || (password.size() >= 6 && score >= 2);
}

void CheckPasswordStrength(platform::Window window, std::string_view password) {
  if (PasswordIsStrong(password)) return;
  WriteSystemLine(window, "Your password sucks, it can be cracked in minutes.");
  WriteLine(window, LineStyle::Text,
            "Passwords should contain a mix of UPPER and lower case characters, and numbers.\r\n"
            "Longer passwords are generally stronger than shorter passwords.");
  WriteLine(window, LineStyle::Text, std::string("Change it at ") + service::kPasswordChangePage);
}
