#pragma once
// Name completion in the chat input line and in the name and text boxes of
// dialogs: the decisions behind Right-arrow (complete the word before the
// caret) and Ctrl+Backspace (delete it), on the box's text and caret.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "session/name_sources.h"

// The word before the caret: the characters back to the previous blank (space
// or tab), at most 32 of them. `caret` beyond the text counts as its end.
struct CaretWord {
  size_t start = 0;
  std::string_view word;
};
CaretWord WordBeforeCaret(std::string_view text, size_t caret);

// A box's text and caret after an edit.
struct EditedText {
  std::string text;
  size_t caret = 0;
  bool operator==(const EditedText&) const = default;
};

// What completing at the caret found.
struct Completion {
  enum Outcome { None, Completed, Choices } outcome = None;
  EditedText edited;                 // Completed: the word replaced by the full name
  std::vector<std::string> choices;  // Choices: the names to pick from (with ":" or "/" for those lines)
  CaretWord word;                    // the word that is completed
};

// Where a word's candidates come from. In the main input line (`inputLine`),
// a word that starts the line with ":" is an emote and one with "/" a slash
// command; every other word is a user name: the room's users that begin with
// it and, with `withBuddies` (Shift held), the buddies too.
enum class CompletionSource { Users, Emotes, Commands };
CompletionSource SourceOf(const CaretWord& word, bool inputLine);

// Completes the word before the caret: nothing for an empty word or no match;
// one match replaces the word (caret after it); several are offered as
// choices. The caller has checked that the caret is at the end of the text
// with nothing selected.
Completion CompleteAtCaret(std::string_view text, size_t caret, const NameSources& sources, bool inputLine,
                           bool withBuddies);
// The text with `word` replaced by `name` and the caret after it (a choice
// taken from the pop-up list).
EditedText ReplaceWord(std::string_view text, const CaretWord& word, std::string_view name);
// Ctrl+Backspace: deletes the blanks before the caret and the word before them.
EditedText DeleteWordBeforeCaret(std::string_view text, size_t caret);
