/*
 * Holds the fixed list of command names, resolves aliases to the entry whose handler they share,
 * and turns a typed "/" line into a verdict. The constructor builds the entries in table order,
 * with index 0 an empty hidden entry, then points each alias at its target. Handlers are stored by
 * primary entry and filled only by Register, so Interpret finds a handler only after the owning
 * part has registered it. Lookup is a linear scan that ignores ASCII case.
 */
#include "session/command_table.h"

#include <stdexcept>

#include "core/chars.h"

namespace {

struct CommandName {
  const char* name;
  bool takesNo;       // the 'no' modifier is accepted
  const char* alias;  // the command whose handler it shares, nullptr for none
};

// In table order, after the empty first entry.
constexpr CommandName kCommandNames[] = {
    {"anon", false, nullptr}, {"automotd", true, nullptr}, {"away", true, nullptr}, {"beat", false, nullptr},
    {"blend", true, nullptr}, {"bud", true, nullptr}, {"calibrate", false, nullptr}, {"channel", true, nullptr},
    {"cls", false, nullptr}, {"cmd", false, nullptr}, {"codepage", true, nullptr}, {"cookie", false, nullptr},
    {"debug", true, nullptr}, {"delay", false, nullptr}, {"depth", false, nullptr}, {"echo", false, nullptr},
    {"emit", false, nullptr}, {"emote", true, nullptr}, {"exit", false, "quit"}, {"ex", false, nullptr},
    {"extend", true, nullptr}, {"fasthost", false, nullptr}, {"follow", true, nullptr}, {"font", true, nullptr},
    {"fork", false, nullptr}, {"full", true, nullptr}, {"gossip", true, nullptr}, {"goto", true, nullptr},
    {"help", false, nullptr}, {"history", true, nullptr}, {"host", true, nullptr}, {"id", true, nullptr},
    {"ignore", true, nullptr}, {"invite", true, nullptr}, {"ipaddr", true, nullptr}, {"join", true, "room"},
    {"knock", true, nullptr}, {"leave", true, nullptr}, {"linespace", true, nullptr}, {"list", true, nullptr},
    {"load", true, "personality"}, {"login", false, nullptr}, {"logout", true, nullptr}, {"marquee", true, nullptr},
    {"max", true, nullptr}, {"menu", true, nullptr}, {"meter", true, nullptr}, {"motd", false, nullptr},
    {"octal", true, nullptr}, {"oldstyle", true, nullptr}, {"oops", false, nullptr}, {"paste", true, nullptr},
    {"personality", true, nullptr}, {"ping", true, nullptr}, {"pkt", false, nullptr}, {"play", true, nullptr},
    {"pm", true, "tell"}, {"pop3def", false, nullptr}, {"profile", false, nullptr}, {"quiet", true, nullptr},
    {"quit", false, nullptr}, {"raw", true, nullptr}, {"refresh", false, nullptr}, {"renamesonari", false, nullptr},
    {"replace", true, nullptr}, {"resolve", false, nullptr}, {"reverse", true, nullptr}, {"richtext", true, nullptr},
    {"roll", false, nullptr}, {"room", true, nullptr}, {"rumor", true, "rumour"}, {"rumour", true, nullptr},
    {"run", false, nullptr}, {"save", false, nullptr}, {"say", true, nullptr}, {"scan", true, nullptr},
    {"scroll", true, nullptr}, {"see", false, nullptr}, {"show", false, nullptr}, {"skin", true, nullptr},
    {"smtpdef", false, nullptr}, {"snappy", true, nullptr}, {"speak", true, nullptr}, {"style", true, nullptr},
    {"tell", true, nullptr}, {"tattoo", true, nullptr}, {"textfile", true, nullptr}, {"think", true, nullptr},
    {"top", true, nullptr}, {"unbud", false, nullptr}, {"update", false, nullptr}, {"useragent", true, nullptr},
    {"ver", false, "version"}, {"version", false, nullptr}, {"view", true, nullptr}, {"voice", true, nullptr},
    {"wallpaper", true, nullptr}, {"way", true, nullptr}, {"who", true, nullptr}, {"why", false, nullptr},
    {"wrap", true, nullptr}, {"zoom", true, nullptr},
};

constexpr char kNoCommand[] = "*** No command, use '/help' for a list of commands.";
constexpr char kSyntaxError[] = "*** Syntax error, use '/help' for a list of commands.";
constexpr char kUnrecognized[] = "*** Unrecognized command, use '/help' for a list of commands.";

// Only ASCII letters are folded; other bytes, umlauts included, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

CommandTable::CommandTable() {
  // The empty first entry answers "/" alone and is never offered.
  entries_.push_back({"", false, true, 0});
  // Each entry's primary starts as its own index, which is entries_.size() before the push.
  for (const CommandName& c : kCommandNames)
    entries_.push_back({c.name, c.takesNo, false, static_cast<int>(entries_.size())});
  // Aliases are resolved only after every entry exists, because an alias can name a later command,
  // as exit names quit.
  for (const CommandName& c : kCommandNames)
    if (c.alias) entries_[static_cast<size_t>(Find(c.name))].primary = Find(c.alias);
  // One slot per entry, although only primary entries' slots are ever filled.
  handlers_.resize(entries_.size());
}

int CommandTable::Find(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (SameName(entries_[i].name, name)) return static_cast<int>(i);
  return -1;
}

void CommandTable::Register(std::string_view name, CommandHandler handler) {
  // The empty name is refused outright, so it cannot register the empty first entry, which Find
  // would match.
  const int found = name.empty() ? -1 : Find(name);
  if (found < 0) throw std::logic_error("no command " + std::string(name) + " to register");
  // Registration fills the primary's slot, so registering an alias also serves its target, and the
  // target then counts as registered twice.
  CommandHandler& slot = handlers_[static_cast<size_t>(entries_[static_cast<size_t>(found)].primary)];
  if (slot) throw std::logic_error("command " + std::string(name) + " registered twice");
  if (!handler) throw std::logic_error("command " + std::string(name) + " registered without a handler");
  slot = std::move(handler);
}

bool CommandTable::Registered(std::string_view name) const {
  const int found = name.empty() ? -1 : Find(name);
  return found >= 0 && handlers_[static_cast<size_t>(entries_[static_cast<size_t>(found)].primary)] != nullptr;
}

CommandVerdict CommandTable::Interpret(const RoutedLine& line) const {
  using Kind = CommandVerdict::Kind;
  std::string_view text = line.text;
  // Checked before the cut at CR or LF, so the chat text keeps everything after the first slash,
  // line breaks included.
  if (text.size() > 1 && text[1] == '/') return {Kind::ChatText, std::string(text.substr(1))};
  text = text.substr(0, text.find_first_of("\r\n"));
  size_t end = 1;
  while (end < text.size() && IsLetterOrDigit(static_cast<unsigned char>(text[end]))) ++end;
  // For example, "/ping." stops the word at '.', which is not a blank, so the line is a syntax
  // error.
  if (end < text.size() && !IsBlank(static_cast<unsigned char>(text[end]))) return {Kind::Kept, kSyntaxError};
  const std::string_view word = text.substr(0, end);
  size_t rest = end;
  while (rest < text.size() && IsBlank(static_cast<unsigned char>(text[rest]))) ++rest;
  std::optional<std::string_view> argument;
  // When only blanks follow the word, there is no argument at all.
  if (rest < text.size()) argument = text.substr(rest);

  // The test is case-sensitive, so "/NOping" looks up "NOping" and is unrecognized; a short word
  // such as "/n" compares fewer bytes and is taken as on.
  const bool on = word.substr(1, 2) != "no";
  const std::string_view name = word.substr(on ? 1 : 3);
  const int found = Find(name);
  if (found < 0) return {Kind::Kept, kUnrecognized};
  const Entry& entry = entries_[static_cast<size_t>(found)];
  // This comes before the empty-word check, so a bare "/no" names entry 0, which takes no 'no',
  // and gets the modifier refusal with an empty name.
  if (!on && !entry.takesNo)
    return {Kind::Kept, NoModifierText(entry.name)};
  // Plain "/" or "/" followed by blanks reaches entry 0.
  if (found == 0) return {Kind::Kept, kNoCommand};
  const CommandHandler& handler = handlers_[static_cast<size_t>(entry.primary)];
  // The word is quoted as typed, so "/noping" is shown with its "no".
  if (!handler) return {Kind::Kept, NotAvailableText(word)};
  // A false result keeps the line with empty text, since the handler showed its own message.
  if (!handler(CommandCall{word, on, argument, line})) return {Kind::Kept, ""};
  return {Kind::Done, ""};
}

std::string NoModifierText(std::string_view name) {
  return "usage: " + std::string(name) + "\r\n*** The 'no' modifier is not valid with this command.";
}

std::string NotAvailableText(std::string_view word) { return "*** " + std::string(word) + " is not available yet"; }

std::vector<std::string> CommandTable::CompletionNames() const {
  std::vector<std::string> names;
  // All plain names come first, then all 'no' forms, each group in table order; entry 0 is hidden
  // and so left out of both.
  for (const Entry& entry : entries_)
    if (!entry.hidden) names.push_back(entry.name);
  for (const Entry& entry : entries_)
    if (!entry.hidden && entry.takesNo) names.push_back("no" + entry.name);
  return names;
}
