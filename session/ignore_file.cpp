/*
 * Converts ignore entries to and from their text forms: one "name,0xXXXXXXXX" entry and the
 * "[Ignore]" file. Reading goes through NextLine and ParseIgnoreEntry, which drops unlistable and
 * expired entries. Writing uses FormatIgnoreEntry, whose 8-digit hex expiry ParseExpiry reads
 * back.
 */
#include "session/ignore_file.h"

#include "core/chars.h"
#include "core/numbers.h"
#include "core/text_format.h"
#include "session/user_record.h"

namespace {

constexpr std::string_view kFileHeader = "[Ignore]";

// The expiry text after the comma, read as stored numbers are (ParseHex).
// ParseHex keeps the low 32 bits of a longer number; such an expiry lies
// beyond every 32-bit time and reads as the largest.
uint32_t ParseExpiry(std::string_view text) {
  const std::string expiry(text);
  size_t digits = expiry.find_first_not_of(" \t\r\n");
  // A blank expiry gives 0, which is never later than now, so the entry is dropped.
  if (digits == std::string::npos) return 0;
  if (expiry.compare(digits, 2, "0x") == 0 || expiry.compare(digits, 2, "0X") == 0) digits += 2;
  // Leading zeros do not count as digits: "0x000000001" has one digit.
  digits = expiry.find_first_not_of('0', digits);
  size_t end = digits;
  while (end < expiry.size() && IsHexDigit(static_cast<unsigned char>(expiry[end]))) ++end;
  // Example: "0x123456789" has 9 digits and gives 0xFFFFFFFF.
  if (end - digits > 8) return UINT32_MAX;
  return ParseHex(expiry.c_str());
}

// The next line of `text` from `at` (ending at CR LF, LF or CR); moves `at` past it.
std::string_view NextLine(std::string_view text, size_t& at) {
  size_t end = text.find_first_of("\r\n", at);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(at, end - at);
  at = end;
  if (at < text.size() && text[at] == '\r') ++at;
  // CR LF counts as a single break, and a lone CR or LF ends a line too.
  if (at < text.size() && text[at] == '\n') ++at;
  return line;
}

}  // namespace

std::optional<IgnoreEntry> ParseIgnoreEntry(std::string_view text, uint32_t now) {
  // The last comma splits the entry, and text before it is the name. Without a comma, substr(0,
  // npos) takes the whole text.
  size_t comma = text.rfind(',');
  std::string_view name = text.substr(0, comma);
  // 2592000 / 86400 is 30 days.
  uint32_t expiry = comma == std::string_view::npos ? ExpiryAfterDays(now, kDefaultIgnoreSeconds / kSecondsPerDay)
                                                    : ParseExpiry(text.substr(comma + 1));
  if (!IsListableName(name) || expiry <= now) return std::nullopt;
  return IgnoreEntry{std::string(name), expiry};
}

std::string FormatIgnoreEntry(const IgnoreEntry& entry) {
  return FormatString("%s,0x%08x", entry.name.c_str(), static_cast<unsigned>(entry.expiry));
}

bool HasIgnoreFileHeader(std::string_view content) {
  size_t at = 0;
  // The header must be the whole first line, with no trailing spaces.
  return NextLine(content, at) == kFileHeader;
}

std::vector<IgnoreEntry> ParseIgnoreFile(std::string_view content, uint32_t now) {
  std::vector<IgnoreEntry> entries;
  size_t at = 0;
  if (NextLine(content, at) != kFileHeader) return entries;
  // The cap counts kept entries, not lines read.
  while (at < content.size() && entries.size() < kMaxIgnoreEntries) {
    std::string_view line = NextLine(content, at);
    size_t equals = line.find('=');
    // The key before "=" is never checked, and "5=" alone is skipped.
    if (equals == std::string_view::npos || equals + 1 >= line.size()) continue;
    if (std::optional<IgnoreEntry> entry = ParseIgnoreEntry(line.substr(equals + 1), now)) entries.push_back(*entry);
  }
  return entries;
}

std::string FormatIgnoreFile(const std::vector<IgnoreEntry>& entries) {
  std::string content(kFileHeader);
  content += "\r\n";
  size_t number = 0;
  for (const IgnoreEntry& entry : entries)
    if (IsListableName(entry.name)) content += std::to_string(number++) + "=" + FormatIgnoreEntry(entry) + "\r\n";
  content += "\r\n";
  return content;
}

