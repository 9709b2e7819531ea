/*
 * Decides whether a user's line is shown and prints it as a name column, the category's prefix and
 * the text, through the program's outlets. CategoryShows applies raw mode, the category's style
 * switch and the per-user filters. ShowUserLine prints the line, then records the name and the
 * transcript.
 */
#include "protocol/user_lines.h"

#include "core/text_format.h"
#include "protocol/chat_outlets.h"

bool CategoryShows(const PacketCategory& category, std::string_view user, size_t payloadLength) {
  ChatOutlets& outlets = Outlets();
  // Raw mode shows everything. An unanswered outlet counts as raw mode off, as the style shown,
  // and as the user not filtered.
  if (outlets.rawMode.Call().value_or(false)) return true;
  if (!category.alwaysShown && !outlets.styleShown.Call(category.showFlag).value_or(true)) return false;
  if (user.empty()) return true;
  if (outlets.isIgnored.Call(user).value_or(false) || outlets.nameFiltered.Call(user).value_or(false) ||
      outlets.hiddenUser.Call(user).value_or(false)) {
    // Filtered lines are counted by payload length before being refused.
    outlets.countFiltered.Fire(static_cast<unsigned>(payloadLength));
    return false;
  }
  return true;
}

std::string NameColumn(std::string_view user, std::string_view separator) {
  static const char* const kFormats[] = {"%s%s", "%-32s%s", "%32.32s%s"};
  int column = Outlets().nameColumn.Call().value_or(0);
  const char* format = column >= 0 && column <= 2 ? kFormats[column] : "???%s";
  return FormatString(format, std::string(user).c_str(), std::string(separator).c_str());
}

bool ShowUserLine(ChatConnection&, std::string_view user, const PacketCategory& category, platform::Window target,
                  std::string_view text) {
  if (!CategoryShows(category, user, text.size())) return false;
  ChatOutlets& outlets = Outlets();
  outlets.addRecentName.Fire(user);
  ChatPrint(target, LineStyle::Name, NameColumn(user, category.separator));
  // An empty prefix prints nothing.
  if (*category.prefix) ChatPrint(target, category.style, category.prefix);
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  ChatPrint(target, category.style, line);
  outlets.transcript.Fire(user, std::string_view(category.prefix), text);
  return true;
}
