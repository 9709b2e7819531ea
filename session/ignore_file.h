#pragma once
// The text forms of the ignore list: one entry "name,0x%08x" (the name and
// its expiry), and the external file: "[Ignore]\r\n", one
// "%d=name,0x%08x\r\n" a line numbered from 0, and a final "\r\n".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/ignore_list.h"

// An entry read without an expiry lasts this long.
inline constexpr uint32_t kDefaultIgnoreSeconds = 2592000;
// One stored entry "name,expiry": split at the last comma; the expiry is
// hexadecimal ("0x" optional; more than 8 digits read as the largest time);
// without a comma it is now + 30 days. Nothing for a name that a list cannot
// hold (empty, over 32 bytes, control bytes) or an entry that has expired
// (expiry not later than `now`).
std::optional<IgnoreEntry> ParseIgnoreEntry(std::string_view text, uint32_t now);
// "name,0x%08x".
std::string FormatIgnoreEntry(const IgnoreEntry& entry);

// The external file: the first line must be "[Ignore]"; in each following
// line the text after the first "=" is an entry (ParseIgnoreEntry: junk and
// expired entries are skipped); lines without "=" and text after it are junk
// and skipped too. Lines end at CR LF, LF or CR. A file that does not begin
// with the header gives nothing.
bool HasIgnoreFileHeader(std::string_view content);
std::vector<IgnoreEntry> ParseIgnoreFile(std::string_view content, uint32_t now);
// The entries whose names a list can hold (IsListableName), numbered from 0.
std::string FormatIgnoreFile(const std::vector<IgnoreEntry>& entries);

