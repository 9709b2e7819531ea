#pragma once
// The buddy file beside the settings file ("CORVELLE_buddy.INI" for the
// default settings): a first line "[buddy]", then one line "%d=%s" a buddy
// with its 0-based position and name, then an empty line. Written with CR LF;
// read with LF, CR LF or a last line without an ending.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// At most this many bytes of the file are read, and at most this many buddies
// are kept; a larger file is read in part (see BuddyFile::cut).
inline constexpr size_t kBuddyFileLimit = 1 << 20;
inline constexpr size_t kMaxBuddies = 10000;

struct BuddyFile {
  bool recognised = false;  // the first line is exactly "[buddy]"
  bool cut = false;         // more names than kMaxBuddies, or more bytes than kBuddyFileLimit
  std::vector<std::string> names;
};

// Reads the file's text (at most kBuddyFileLimit bytes are looked at). An
// unrecognised file gives no names. Each later line is cut at its first "=";
// the text after it is a name. Lines without "=" or with nothing after it
// (blank lines, junk) are skipped, and reading stops at a line that opens
// another section ("["). Names that are not listable (empty, over 32
// characters, control bytes) and repeats (A-Z folded) are skipped.
BuddyFile ParseBuddyFile(std::string_view text);
// The file's text for `names`.
std::string FormatBuddyFile(const std::vector<std::string>& names);
