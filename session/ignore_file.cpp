#include "session/ignore_file.h"

#include "core/chars.h"
#include "core/numbers.h"
#include "core/text_format.h"
#include "session/user_record.h"

namespace {

constexpr std::string_view kFileHeader = "[Ignore]";

// The expiry text after the comma: optional blanks, an optional "0x", then
// hexadecimal digits up to the first other byte.
uint32_t ParseExpiry(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
  if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") at += 2;
  uint64_t value = 0;
  for (; at < text.size() && IsHexDigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 16 + static_cast<uint64_t>(HexDigitValue(static_cast<unsigned char>(text[at])));
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<uint32_t>(value);
}

// The next line of `text` from `at` (ending at CR LF, LF or CR); moves `at` past it.
std::string_view NextLine(std::string_view text, size_t& at) {
  size_t end = text.find_first_of("\r\n", at);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(at, end - at);
  at = end;
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  return line;
}

}  // namespace

std::optional<IgnoreEntry> ParseIgnoreEntry(std::string_view text, uint32_t now) {
  size_t comma = text.rfind(',');
  std::string_view name = text.substr(0, comma);
  uint32_t expiry = comma == std::string_view::npos ? ExpiryAfterDays(now, kDefaultIgnoreSeconds / kSecondsPerDay)
                                                    : ParseExpiry(text.substr(comma + 1));
  if (!IsListableName(name) || expiry <= now) return std::nullopt;
  return IgnoreEntry{std::string(name), expiry};
}

std::string FormatIgnoreEntry(const IgnoreEntry& entry) {
  return FormatString("%s,0x%08x", entry.name.c_str(), static_cast<unsigned>(entry.expiry));
}

std::vector<IgnoreEntry> ParseIgnoreFile(std::string_view content, uint32_t now) {
  std::vector<IgnoreEntry> entries;
  size_t at = 0;
  if (NextLine(content, at) != kFileHeader) return entries;
  while (at < content.size() && entries.size() < kMaxIgnoreEntries) {
    std::string_view line = NextLine(content, at);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals + 1 >= line.size()) break;
    if (std::optional<IgnoreEntry> entry = ParseIgnoreEntry(line.substr(equals + 1), now)) entries.push_back(*entry);
  }
  return entries;
}

std::string FormatIgnoreFile(const std::vector<IgnoreEntry>& entries) {
  std::string content(kFileHeader);
  content += "\r\n";
  for (size_t at = 0; at < entries.size(); ++at)
    content += std::to_string(at) + "=" + FormatIgnoreEntry(entries[at]) + "\r\n";
  content += "\r\n";
  return content;
}

