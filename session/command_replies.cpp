#include "session/command_replies.h"

#include <limits>

std::string OnOffMessage(std::string_view name, bool on) {
  const std::string n(name);
  return "\033[1m*** " + n + ": " + (on ? "ON" : "OFF") + " \033[x1m(use " + (on ? "/no" : "/") + n + " to turn it " +
         (on ? "off" : "on again") + ")";
}

std::string UsageLine(std::string_view word, std::string_view expected) {
  return "usage: " + std::string(word) + " " + std::string(expected);
}

std::string RefusedArgumentLine(std::string_view word, std::string_view argument) {
  const std::string w(word);
  return "usage: " + w + "\r\n*** The '" + w + "' cmd does not accept '" + std::string(argument) + "' as an argument.";
}

int32_t DecimalArgument(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

bool SwitchState(const CommandCall& call, bool current) {
  if (!call.on) return false;
  if (call.argument) return DecimalArgument(*call.argument) != 0;
  return !current;
}
