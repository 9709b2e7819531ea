/*
 * Splits the main program's command line with string views into the caller's text, so every
 * returned view, OptionValue::after among them, lasts only as long as that text. FindOption is the
 * one scanner. The -i option is looked for in the whole text, while -r and the transcript are
 * looked for only after the -i value.
 */
#include "core/command_line.h"

namespace {
bool IsBlankByte(char c) { return c == ' ' || (c >= 8 && c <= 13); }
}  // namespace

std::string_view SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlankByte(text[i])) ++i;
  return text.substr(i);
}

std::string_view SkipProgramName(std::string_view commandLine) {
  size_t i = 0;
  if (!commandLine.empty() && commandLine[0] == '"') {
    size_t close = commandLine.find('"', 1);
    // A quoted name without its closing quote takes the whole line, leaving nothing after it.
    i = close == std::string_view::npos ? commandLine.size() : close + 1;
  } else {
    while (i < commandLine.size() && !IsBlankByte(commandLine[i])) ++i;
  }
  return SkipBlanks(commandLine.substr(i));
}

bool StartsWithUpdated(std::string_view args, std::string_view* rest) {
  constexpr std::string_view kWord = "-updated";
  if (args.substr(0, kWord.size()) != kWord) return false;
  if (rest) *rest = SkipBlanks(args.substr(kWord.size()));
  return true;
}

std::optional<OptionValue> FindOption(std::string_view args, std::string_view option, bool blanksBeforeValue) {
  size_t pos = 0;
  while ((pos = args.find(option, pos)) != std::string_view::npos) {
    // A match counts only at the start or after a blank; otherwise the search resumes one byte
    // later, so the "-i" inside "x-i" is passed over.
    if (pos == 0 || IsBlankByte(args[pos - 1])) break;
    ++pos;
  }
  if (pos == std::string_view::npos) return std::nullopt;
  std::string_view rest = args.substr(pos + option.size());
  if (blanksBeforeValue)
    while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  OptionValue found;
  if (!rest.empty() && rest[0] == '"') {
    size_t close = rest.find('"', 1);
    size_t end = close == std::string_view::npos ? rest.size() : close;
    found.value = std::string(rest.substr(1, end - 1));
    // Without a closing quote the value runs to the end and `after` is empty; with one, `after`
    // starts just behind it, so "a b" c gives the value a b and `after` " c".
    found.after = rest.substr(end < rest.size() ? end + 1 : end);
  } else {
    size_t end = rest.find(' ');
    if (end == std::string_view::npos) end = rest.size();
    found.value = std::string(rest.substr(0, end));
    found.after = rest.substr(end);
  }
  return found;
}

std::optional<OptionValue> FindIniOption(std::string_view args) { return FindOption(args, "-i", true); }

namespace {
// The text after the -i value, or all of `args` without -i.
std::string_view AfterIniOption(std::string_view args) {
  auto ini = FindIniOption(args);
  return ini ? ini->after : args;
}
}  // namespace

std::optional<OptionValue> FindRichEditOption(std::string_view args) {
  return FindOption(AfterIniOption(args), "-r");
}

std::string TranscriptArgument(std::string_view args) {
  std::string_view text = AfterIniOption(args);
  if (auto rich = FindOption(text, "-r")) text = rich->after;
  text = SkipBlanks(text);
  // Without a closing quote, find yields npos, and the count npos - 1 still takes everything after
  // the opening quote.
  if (!text.empty() && text[0] == '"') text = text.substr(1, text.find('"', 1) - 1);
  return std::string(text);
}
