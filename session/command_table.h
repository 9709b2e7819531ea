#pragma once
// The command table of the input line: every command name in table order
// with its aliases and whether it takes the 'no' modifier, the parsing of a
// line that begins with "/", and the registration through which each part of
// the program gives its commands their handlers. A command whose handler is
// not registered is known but not available yet.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/routed_line.h"

// What a handler is given.
struct CommandCall {
  std::string_view word;                     // as typed, with its "/" and any "no" ("/noping")
  bool on;                                   // false for the 'no' form
  std::optional<std::string_view> argument;  // the rest of the line; none when nothing is left
  const RoutedLine& line;                    // the line the command came in
};
// Runs a command; true when it is done (the line goes into the history and
// the input box is cleared), false when the input box keeps the line (after
// a usage message of the handler's own, for example).
using CommandHandler = std::function<bool(const CommandCall&)>;

// What became of a "/" line.
struct CommandVerdict {
  enum class Kind {
    Done,      // a handler ran and is done
    Kept,      // the line stays in the input box; `text` is the line to show, "" when the handler showed its own
    ChatText,  // "//...": `text` is chat text to send in the selected mode
  };
  Kind kind;
  std::string text;
};

// "*** /word is not available yet": the answer of a command (or of its 'no'
// form) whose owner is not part of the program yet.
std::string NotAvailableText(std::string_view word);
// The refusal of a 'no' form that `name` does not take.
std::string NoModifierText(std::string_view name);

class CommandTable {
 public:
  // Every command of the program, none with a handler yet.
  CommandTable();

  // Gives command `name` its handler; an alias shares its command's handler,
  // so either name registers both. Throws std::logic_error when `name` is not
  // a command or its command has a handler already: a wiring mistake fails
  // at start, it is never quietly ignored.
  void Register(std::string_view name, CommandHandler handler);
  // True when command `name` (or its alias) has a handler.
  bool Registered(std::string_view name) const;

  // Interprets `line.text`, which begins with "/":
  // - "//" and the rest: the text after the first "/" is chat text;
  // - the line is cut at its first CR or LF; the command word is the run of
  //   letters (umlauts included) and digits after "/", and must be followed
  //   by the end or a blank ("*** Syntax error, ..." otherwise); blanks
  //   follow, then the argument;
  // - a word that begins with lower-case "no" is the 'no' form of the rest;
  // - the name is looked up whole, ignoring ASCII case ("*** Unrecognized
  //   command, ..." when none matches); the 'no' form of a command that does
  //   not take it is refused with a usage line;
  // - an empty word is "*** No command, ..."; a command without a handler is
  //   "*** %s is not available yet" with the word as typed; otherwise the
  //   handler runs.
  CommandVerdict Interpret(const RoutedLine& line) const;

  // What "/" completion offers, in table order: every command not hidden from
  // completion, and the 'no' form ("noping") of each that takes it, so that
  // a typed "/no" prefix finds only commands that accept the modifier.
  std::vector<std::string> CompletionNames() const;

 private:
  struct Entry {
    std::string name;
    bool takesNo;
    bool hidden;  // left out of completion
    int primary;  // the entry whose handler an alias uses (itself when not an alias)
  };
  int Find(std::string_view name) const;

  std::vector<Entry> entries_;
  std::vector<CommandHandler> handlers_;  // by primary entry
};
