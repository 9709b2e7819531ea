#include "extras/emote_file.h"

namespace {

constexpr std::string_view kOpenWordLists = "%STARTLIST%";
constexpr std::string_view kOpenEmotes = "%START%";

// A word list "NAME]ALT/ALT/...": both parts present.
bool AddWordList(std::string_view text, StringList& lists) {
  size_t bracket = text.find(']');
  if (bracket == std::string_view::npos || bracket == 0 || bracket + 1 == text.size()) return false;
  lists.Append(text.substr(0, bracket), text.substr(bracket + 1));
  return true;
}

// An emote as a line of the file that reads back as the same emote: one that
// begins with ':' or is shorter than 2 characters (which would close the
// section) gets a leading ':', which the reader drops.
std::string WrittenEmote(std::string_view emote) {
  const bool guard = emote.size() < 2 || emote.front() == ':';
  return (guard ? ":" : "") + std::string(emote) + "\r\n";
}

// The emote of an emote-section line, or nothing when the reader skips the
// line (too long, or no ']' once a leading ':' is dropped).
std::optional<std::string_view> EmoteOfLine(std::string_view text) {
  if (text.size() > kEmoteLineLimit) return std::nullopt;
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  if (text.find(']') == std::string_view::npos) return std::nullopt;
  return text;
}

// The emote-section lines the tables leave out, each as it stands in the
// file with its line ending (a last line without one gets "\r\n").
std::string SkippedEmoteLines(std::string_view content) {
  std::string kept;
  EmoteFileLines walk(content);
  EmoteFileLine line;
  while (walk.Next(line)) {
    if (line.role != EmoteFileRole::EmoteLine || EmoteOfLine(line.text)) continue;
    const std::string_view whole = content.substr(line.begin, line.end - line.begin);
    if (whole.back() == '\n')
      kept += whole;
    else
      (kept += line.text) += "\r\n";
  }
  return kept;
}

}  // namespace

bool EmoteFileLines::Next(EmoteFileLine& line) {
  if (at_ >= content_.size()) return false;
  size_t feed = content_.find('\n', at_);
  size_t end = feed == std::string_view::npos ? content_.size() : feed + 1;
  std::string_view text = content_.substr(at_, (feed == std::string_view::npos ? end : feed) - at_);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line.text = text;
  line.begin = at_;
  line.end = end;
  at_ = end;

  if (section_ == Section::None) {
    if (SameName(text, kOpenWordLists)) {
      section_ = Section::WordLists;
      line.role = EmoteFileRole::OpensWordLists;
    } else if (SameName(text, kOpenEmotes)) {
      section_ = Section::Emotes;
      line.role = EmoteFileRole::OpensEmotes;
    } else {
      line.role = EmoteFileRole::FreeText;
    }
  } else if (text.size() < 2) {
    section_ = Section::None;
    line.role = EmoteFileRole::ClosesSection;
  } else {
    line.role = section_ == Section::Emotes ? EmoteFileRole::EmoteLine : EmoteFileRole::WordListLine;
  }
  return true;
}

EmoteTables ParseEmoteFile(std::string_view content) {
  EmoteTables tables;
  EmoteFileLines lines(content);
  EmoteFileLine line;
  while (lines.Next(line)) {
    if (line.role == EmoteFileRole::WordListLine && line.text.size() <= kEmoteLineLimit) {
      AddWordList(line.text, tables.wordLists);
    } else if (line.role == EmoteFileRole::EmoteLine) {
      if (const auto emote = EmoteOfLine(line.text)) tables.emotes.Append(*emote);
    }
  }
  return tables;
}

std::string_view EmoteName(std::string_view line) { return line.substr(0, line.find(']')); }

std::optional<std::string> ReplaceEmoteSection(std::string_view content, const std::vector<std::string>& lines) {
  const std::string skipped = SkippedEmoteLines(content);
  std::string out;
  bool replaced = false;  // the first emote section has been written
  bool inEmotes = false;  // walking an emote section that is being replaced or dropped
  EmoteFileLines walk(content);
  EmoteFileLine line;
  while (walk.Next(line)) {
    std::string_view whole = content.substr(line.begin, line.end - line.begin);
    switch (line.role) {
      case EmoteFileRole::OpensEmotes:
        inEmotes = true;
        if (!replaced) {
          out += "%START%\r\n";
          for (const std::string& emote : lines)
            if (emote.find(']') != std::string::npos) out += WrittenEmote(emote);
          out += skipped;
          out += "\r\n";
          replaced = true;
        }
        break;
      case EmoteFileRole::EmoteLine:
        break;
      case EmoteFileRole::ClosesSection:
        if (!inEmotes) out += whole;
        inEmotes = false;
        break;
      default:
        out += whole;
    }
  }
  if (!replaced) return std::nullopt;
  return out;
}
