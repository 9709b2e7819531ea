/*
 * Finds the word before the caret, chooses where its candidates come from, and gathers prefix
 * matches without duplicates. It then either replaces the word with the single match or returns
 * the matches as choices. ReplaceWord serves both the single match and a choice picked later, and
 * DeleteWordBeforeCaret uses the same blank rule for Ctrl+Backspace.
 */
#include "session/name_completion.h"

#include "session/buddy_list.h"
#include "session/string_list.h"
#include "session/user_list.h"
#include "session/user_record.h"

namespace {

// Only space and tab separate words; other whitespace counts as part of a word.
bool IsWordBlank(char c) { return c == ' ' || c == '\t'; }

size_t ClampCaret(std::string_view text, size_t caret) { return caret < text.size() ? caret : text.size(); }

// The names come by value so each can be moved into the result. `lead` (":" or "/") is put back in
// front of a match, and duplicates are checked by SameName on that full form.
void AddMatches(std::vector<std::string>& out, std::vector<std::string> names, std::string_view prefix,
                std::string_view lead) {
  for (std::string& name : names) {
    if (!StartsWithName(name, prefix)) continue;
    std::string full = std::string(lead) + name;
    bool known = false;
    for (const std::string& have : out) known = known || SameName(have, full);
    if (!known) out.push_back(std::move(full));
  }
}

}  // namespace

CaretWord WordBeforeCaret(std::string_view text, size_t caret) {
  caret = ClampCaret(text, caret);
  size_t start = caret;
  while (start > 0 && caret - start < kMaxUserName && !IsWordBlank(text[start - 1])) --start;
  return {start, text.substr(start, caret - start)};
}

CompletionSource SourceOf(const CaretWord& word, bool inputLine) {
  // ":" and "/" count only for a word at the very start of the main input line; elsewhere they are
  // part of a user name.
  if (inputLine && word.start == 0 && !word.word.empty()) {
    if (word.word.front() == ':') return CompletionSource::Emotes;
    if (word.word.front() == '/') return CompletionSource::Commands;
  }
  return CompletionSource::Users;
}

Completion CompleteAtCaret(std::string_view text, size_t caret, const NameSources& sources, bool inputLine,
                           bool withBuddies) {
  Completion c;
  c.word = WordBeforeCaret(text, caret);
  if (c.word.word.empty()) return c;
  std::vector<std::string> matches;
  switch (SourceOf(c.word, inputLine)) {
    case CompletionSource::Emotes:
      // The leading character is dropped so the prefix is compared with bare names.
      if (sources.emotes) AddMatches(matches, sources.emotes(), c.word.word.substr(1), ":");
      break;
    case CompletionSource::Commands:
      if (sources.commands) AddMatches(matches, sources.commands(), c.word.word.substr(1), "/");
      break;
    case CompletionSource::Users:
      if (sources.users) AddMatches(matches, sources.users->NamesWithPrefix(c.word.word), c.word.word, "");
      if (withBuddies && sources.buddies)
        AddMatches(matches, sources.buddies->NamesWithPrefix(c.word.word), c.word.word, "");
      break;
  }
  // With no match the outcome stays None, but `word` is still filled in.
  if (matches.size() == 1) {
    c.outcome = Completion::Completed;
    c.edited = ReplaceWord(text, c.word, matches.front());
  } else if (matches.size() > 1) {
    c.outcome = Completion::Choices;
    c.choices = std::move(matches);
  }
  return c;
}

EditedText ReplaceWord(std::string_view text, const CaretWord& word, std::string_view name) {
  // Both ends are clamped, so a word from an older, longer text cannot index past the end.
  size_t start = ClampCaret(text, word.start);
  size_t end = ClampCaret(text, start + word.word.size());
  EditedText edited{std::string(text.substr(0, start)), 0};
  edited.text += name;
  edited.caret = edited.text.size();
  edited.text += text.substr(end);
  return edited;
}

EditedText DeleteWordBeforeCaret(std::string_view text, size_t caret) {
  caret = ClampCaret(text, caret);
  size_t start = caret;
  while (start > 0 && IsWordBlank(text[start - 1])) --start;
  while (start > 0 && !IsWordBlank(text[start - 1])) --start;
  EditedText edited{std::string(text.substr(0, start)), start};
  edited.text += text.substr(caret);
  return edited;
}
