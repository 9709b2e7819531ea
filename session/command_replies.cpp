/*
 * Builds the reply texts that input-line commands share, parses decimal arguments and switch
 * states, and puts replies in the window's display as error-style lines ending in CR LF.
 * CommandUsage and RefuseArgument show a message and return false in one step, so a handler can
 * return their result directly.
 */
#include "session/command_replies.h"

#include <limits>

#include "core/display.h"
#include "core/settings.h"
#include "protocol/window_events.h"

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

std::optional<int32_t> DecimalArgument(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= 8 && text[at] <= 13))) ++at;
  bool negative = false;
  // The sign is consumed here, so a lone sign with no digit after it still yields nothing.
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  // Accumulated as a negative number, whose range holds the lowest value.
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  int64_t value = 0;
  // Once the value passes the lowest int32_t it stops growing, so extra digits cannot overflow
  // int64_t: "99999999999" stops at -9999999999, which the next line clamps.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (value > kLowest) value = value * 10 - (text[at] - '0');
  if (value < kLowest) value = kLowest;
  // The positive side is negated last: "2147483648" becomes max, while "-2147483648" stays min.
  if (!negative) value = -value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : -value;
  return static_cast<int32_t>(value);
}

bool SwitchState(const CommandCall& call, bool current) {
  if (!call.on) return false;
  // An argument that is not a number counts as 0, so it turns the switch off.
  if (call.argument) return DecimalArgument(*call.argument).value_or(0) != 0;
  return !current;
}

void CommandReply(platform::Window window, std::string_view text) {
  ChatPrint(window, LineStyle::Error, std::string(text) + "\r\n");
}

bool CommandUsage(platform::Window window, std::string_view word, std::string_view expected) {
  CommandReply(window, UsageLine(word, expected));
  return false;
}

bool RefuseArgument(platform::Window window, std::string_view word, std::string_view argument) {
  CommandReply(window, RefusedArgumentLine(word, argument));
  return false;
}

int RequestOnConnection(platform::Window window, const std::function<int(ChatConnection&)>& request) {
  int result = 0;
  if (!OnWindowConnection(window, [&](ChatConnection& connection) { result = request(connection); }))
    CommandReply(window, kNotConnectedText);
  // The result stays 0 when the request never ran.
  return result;
}

std::string NamedFile(std::optional<std::string_view> argument) {
  std::string_view name = argument.value_or("");
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  // No argument, or one of only blanks, names no file.
  return name.empty() ? std::string() : BesideSettings(name);
}
