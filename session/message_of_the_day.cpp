/*
 * Reads the head of the message file, splits it into non-blank lines and hands them out one by one
 * in rotation. A mutex-guarded trigger decides whether a room line should send the next one,
 * allowing at most one per quiet period.
 */
#include "session/message_of_the_day.h"

#include <filesystem>

#include "core/chars.h"
#include "core/strings.h"
#include "platform/files.h"
#include "session/outgoing_line.h"

namespace {

bool BlankOnly(std::string_view line) {
  for (char c : line)
    if (!IsBlank(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::vector<std::string> MotdLines(std::string_view text, size_t lineLimit, bool whole) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    // A cut text may end inside a line, so a last line without a break is dropped unless the whole
    // file was read.
    if (end == std::string_view::npos && !whole) break;  // cut by the read limit
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!BlankOnly(line)) lines.emplace_back(line.substr(0, lineLimit));
    if (end == std::string_view::npos) break;
    start = end + 1;
    // CR LF counts as one break: in "a\r\nb" the break is at 1, start moves to 2 and then skips
    // the LF to 3.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

MessagesOfTheDay::MessagesOfTheDay(std::string folder)
    : path_(folder.empty() ? std::string(kMotdFileName) : (std::filesystem::path(folder) / kMotdFileName).string()) {}

std::optional<std::string> MessagesOfTheDay::Next() {
  // One byte more than the limit is read, so a longer file can be told from one exactly at the
  // limit.
  const std::optional<std::string> text = platform::ReadFileHead(path_, kMotdFileLimit + 1);
  if (!text) return std::nullopt;
  const bool whole = text->size() <= kMotdFileLimit;
  const std::vector<std::string> lines =
      MotdLines(std::string_view(*text).substr(0, kMotdFileLimit), kOutgoingLineCapacity - 1, whole);
  if (lines.empty()) return std::nullopt;
  const std::string& line = lines[turn_ % lines.size()];
  turn_ = turn_ % lines.size() + 1;
  return line;
}

bool MotdTrigger::Fires(const ShownRoomLine& line, std::string_view key, bool quiet, uint32_t nowMs) {
  if (key.empty() || quiet || line.origin == Origin::Self) return false;
  if (FindNoCase(PlainText(line.text), key) == std::string_view::npos) return false;
  // The check and the update of lastMs_ happen under one lock, so two threads cannot both fire.
  std::lock_guard<std::mutex> lock(lock_);
  // Unsigned subtraction gives the right gap even after the millisecond counter wraps.
  if (lastMs_ && nowMs - *lastMs_ < kQuietMs) return false;
  lastMs_ = nowMs;
  return true;
}
