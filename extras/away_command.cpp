#include "extras/away_command.h"

#include "core/chars.h"
#include "extras/away_table.h"

namespace {

// The decimal number the argument begins with (blanks and a sign first;
// non-digits end it), held to the status range however long it is.
int StatusArgument(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int value = 0;
  for (; at < text.size() && IsDigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > kAwayAutomatic) value = kAwayAutomatic + 1;  // no overflow, still above the range
  }
  return ClampAwayStatus(negative ? -value : value);
}

}  // namespace

AwayCommandVerdict AwayCommandFor(bool on, std::optional<std::string_view> argument, bool anonymous) {
  if (anonymous) return {};
  const bool given = argument && !argument->empty();
  if (!on) {
    if (given)
      return {std::nullopt,
              "usage: away\r\n*** The 'away' cmd does not accept '" + std::string(*argument) + "' as an argument."};
    return {kAwayAvailable, {}};
  }
  return {given ? StatusArgument(*argument) : kAwayAvailable, {}};
}
