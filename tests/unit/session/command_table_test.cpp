// The command table: how a "/" line is parsed and what becomes of it, and
// how the parts of the program register their commands.
#include "session/command_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kind = CommandVerdict::Kind;

// The fixture registers three handlers. Each one records "name word on|off [argument]", or "-" for
// no argument, so a row can compare the exact call.
class CommandTableTest : public ::testing::Test {
 protected:
  CommandTableTest() {
    table_.Register("ping", Recorder("ping", true));
    table_.Register("room", Recorder("room", true));
    table_.Register("delay", Recorder("delay", false));  // a usage message of its own
  }
  // done is the handler's return value. With true Interpret reports Kind::Done, with false
  // Kind::Kept.
  CommandHandler Recorder(std::string name, bool done) {
    return [this, name, done](const CommandCall& call) {
      calls_.push_back(name + " " + std::string(call.word) + (call.on ? " on" : " off") +
                       (call.argument ? " [" + std::string(*call.argument) + "]" : " -"));
      return done;
    };
  }
  // Wraps text as a typed line with default buttons and an empty last field, so the rows vary only
  // in the text.
  CommandVerdict Interpret(std::string_view text) { return table_.Interpret({text, LineSource::Typed, {}, ""}); }

  CommandTable table_;
  std::vector<std::string> calls_;
};

// The rows show how a line is handled. The command word matches in any case, and the argument
// starts after the whitespace and keeps trailing spaces. The line is cut at the first CR or LF,
// and "join" reaches the room handler. A command word that is empty, unknown or followed by
// punctuation gets a message of its own. A known but unregistered command is "not available yet",
// and "//" sends the rest of the line as chat text.
TEST_F(CommandTableTest, ALineGoesToItsHandlerOrIsKeptWithTheReason) {
  const std::string noCommand = "*** No command, use '/help' for a list of commands.";
  const std::string syntax = "*** Syntax error, use '/help' for a list of commands.";
  const std::string unknown = "*** Unrecognized command, use '/help' for a list of commands.";
  const struct {
    const char* line;
    Kind kind;
    std::string text;
    const char* call;  // the handler call, nullptr for none
  } rows[] = {
      {"/ping 5", Kind::Done, "", "ping /ping on [5]"},
      {"/PING 5", Kind::Done, "", "ping /PING on [5]"},
      {"/ping", Kind::Done, "", "ping /ping on -"},
      {"/ping   ", Kind::Done, "", "ping /ping on -"},
      {"/ping \t 5 and more ", Kind::Done, "", "ping /ping on [5 and more ]"},
      {"/noping", Kind::Done, "", "ping /noping off -"},
      {"/ping 5\r\n/join x", Kind::Done, "", "ping /ping on [5]"},
      {"/ping\nx", Kind::Done, "", "ping /ping on -"},
      {"/join Linux", Kind::Done, "", "room /join on [Linux]"},  // an alias shares the handler
      {"/nojoin", Kind::Done, "", "room /nojoin off -"},
      {"/delay", Kind::Kept, "", "delay /delay on -"},            // the handler keeps the line
      {"/", Kind::Kept, noCommand, nullptr},
      {"/ text", Kind::Kept, noCommand, nullptr},
      {"/NOping", Kind::Kept, unknown, nullptr},                  // the modifier is lower case only
      {"/pin", Kind::Kept, unknown, nullptr},                     // never abbreviated
      {"/ping5", Kind::Kept, unknown, nullptr},
      {"/p\xE4ng", Kind::Kept, unknown, nullptr},                 // umlauts are letters of the word
      {"/ping!", Kind::Kept, syntax, nullptr},
      {"/!", Kind::Kept, syntax, nullptr},
      {"/noecho", Kind::Kept, "usage: echo\r\n*** The 'no' modifier is not valid with this command.", nullptr},
      {"/no", Kind::Kept, "usage: \r\n*** The 'no' modifier is not valid with this command.", nullptr},
      {"/echo hi", Kind::Kept, "*** /echo is not available yet", nullptr},
      {"/noaway", Kind::Kept, "*** /noaway is not available yet", nullptr},
      {"/Why", Kind::Kept, "*** /Why is not available yet", nullptr},
      {"//hello", Kind::ChatText, "/hello", nullptr},
      {"//", Kind::ChatText, "/", nullptr},
      {"// ping 5\r\n", Kind::ChatText, "/ ping 5\r\n", nullptr},
  };
  // SCOPED_TRACE names the row in any failure. calls_ is cleared so that only this row's handler
  // calls are compared.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    calls_.clear();
    CommandVerdict verdict = Interpret(row.line);
    EXPECT_EQ(verdict.kind, row.kind);
    EXPECT_EQ(verdict.text, row.text);
    EXPECT_EQ(calls_, row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{});
  }
}

// The handler must receive the very RoutedLine passed in. The pointer comparison below fails if
// Interpret hands over a copy.
TEST_F(CommandTableTest, TheHandlerSeesTheLineItCameIn) {
  TypedLineButtons buttons;
  buttons.emote = true;
  const RoutedLine* seen = nullptr;
  table_.Register("say", [&seen](const CommandCall& call) {
    seen = &call.line;
    return true;
  });
  const RoutedLine line{"/say hi", LineSource::CopyData, buttons, "bob"};
  EXPECT_EQ(table_.Interpret(line).kind, Kind::Done);
  EXPECT_EQ(seen, &line);
}

TEST(CommandTableRegistration, EveryCommandIsKnownAndWiringMistakesFailLoudly) {
  CommandTable table;
  // A new table has nothing registered, neither commands nor aliases such as "ver" and "ex".
  for (const char* name : {"anon", "zoom", "rumour", "renamesonari", "pop3def", "ver", "version", "ex", "exit"})
    EXPECT_FALSE(table.Registered(name)) << name;
  table.Register("version", [](const CommandCall&) { return true; });
  EXPECT_TRUE(table.Registered("ver")) << "an alias shares its command's handler";
  EXPECT_TRUE(table.Registered("VERSION"));
  // A second registration throws whether it comes through the alias or the command name.
  EXPECT_THROW(table.Register("ver", [](const CommandCall&) { return true; }), std::logic_error);
  EXPECT_THROW(table.Register("version", [](const CommandCall&) { return true; }), std::logic_error);
  // Unknown names, an empty name and an empty handler all throw. A throwing registration leaves
  // the name unregistered, as the "quit" check shows.
  EXPECT_THROW(table.Register("frobnicate", [](const CommandCall&) { return true; }), std::logic_error);
  EXPECT_THROW(table.Register("", [](const CommandCall&) { return true; }), std::logic_error);
  EXPECT_THROW(table.Register("quit", CommandHandler()), std::logic_error);
  EXPECT_FALSE(table.Registered("quit"));
  EXPECT_FALSE(table.Registered("exit")) << "exit and quit share one handler, ex is a command of its own";
}

// Each row uses a fresh table holding only that command. "/noNAME" then reaches the handler with
// on false only for commands that take the modifier. For the others the line is Kept and the
// handler is never called.
TEST(CommandTableRegistration, TheModifierIsAcceptedWhereTheCommandTakesIt) {
  // The commands that take the 'no' modifier, and a few that do not.
  const struct {
    const char* name;
    bool takesNo;
  } rows[] = {{"automotd", true}, {"away", true}, {"join", true}, {"room", true}, {"pm", true}, {"tell", true},
              {"rumor", true},    {"load", true}, {"zoom", true}, {"way", true},  {"anon", false}, {"why", false},
              {"oops", false},    {"exit", false}, {"quit", false}, {"ver", false}, {"help", false}, {"echo", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CommandTable table;
    bool called = false;
    // called becomes true only if the handler runs with on false. A call with on true would leave
    // it false and fail the takesNo rows.
    table.Register(row.name, [&called](const CommandCall& call) {
      called = !call.on;
      return true;
    });
    CommandVerdict verdict = table.Interpret({"/no" + std::string(row.name), LineSource::Typed, {}, ""});
    EXPECT_EQ(verdict.kind, row.takesNo ? Kind::Done : Kind::Kept);
    EXPECT_EQ(called, row.takesNo);
  }
}

}  // namespace
