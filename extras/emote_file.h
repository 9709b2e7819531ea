#pragma once
// "emotions.dat", the emotes file beside the program: plain text, lines ending
// in LF or CR LF. A line "%STARTLIST%" opens the word-list section and a line
// "%START%" the emote section (both compared ignoring case, and only while no
// section is open); a line shorter than 2 characters closes the open section;
// lines outside a section are free text. In the emote section every line with
// a ']' is an emote "NAME]SELF-TEXT|PERSON-TEXT" (a leading ':' is dropped);
// in the word-list section every line "LISTNAME]ALT1/ALT2/..." with a name
// and alternatives is a word list. Other lines are skipped, and so is any
// line longer than kEmoteLineLimit characters.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/string_list.h"

inline constexpr char kEmoteFileName[] = "emotions.dat";
inline constexpr char kEmoteBackupName[] = "emotions.bak";
inline constexpr size_t kEmoteLineLimit = 1092;
// A larger file is not an emotes file: it is neither read nor rewritten.
inline constexpr size_t kEmoteFileLimit = 8u << 20;

struct EmoteTables {
  StringList emotes;     // key: the whole line, in file order
  StringList wordLists;  // key: the list's name; value: its alternatives
};

// The tables of a file's content.
EmoteTables ParseEmoteFile(std::string_view content);

// The name of an emote line: the text up to its first ']' (all of it when
// there is none).
std::string_view EmoteName(std::string_view line);

// What each line of the file is, as the reader sees it.
enum class EmoteFileRole { FreeText, OpensWordLists, OpensEmotes, WordListLine, EmoteLine, ClosesSection };
struct EmoteFileLine {
  std::string_view text;  // without its line ending
  size_t begin = 0;       // where the line starts in the file
  size_t end = 0;         // one past its line ending
  EmoteFileRole role = EmoteFileRole::FreeText;
};

// Walks a file's lines in order, telling each line's role.
class EmoteFileLines {
 public:
  explicit EmoteFileLines(std::string_view content) : content_(content) {}
  // The next line; false after the last.
  bool Next(EmoteFileLine& line);

 private:
  enum class Section { None, WordLists, Emotes };
  std::string_view content_;
  size_t at_ = 0;
  Section section_ = Section::None;
};

// The file's content with its emotes replaced by `lines`: the first emote
// section (from its "%START%" line to the line that closes it, or the end)
// becomes "%START%\r\n", each line and "\r\n", and one more "\r\n" (a line
// that begins with ':' or is shorter than 2 characters is written with a
// leading ':', so that it reads back as the same emote; a line without ']'
// is no emote and is left out); any later emote section is dropped, its
// emotes being among `lines`. The lines of the emote sections that the
// tables leave out (too long, or without ']') are kept as they stand after
// the emotes. Everything else (free text and the word lists, before or after
// the emotes) stays byte for byte. Nothing when the content has no emote
// section.
std::optional<std::string> ReplaceEmoteSection(std::string_view content, const std::vector<std::string>& lines);
