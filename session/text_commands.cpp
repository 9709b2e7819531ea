/*
 * Registers the input-line commands that send, echo, emit or print text, and the window's own
 * commands. Each handler captures the command context by reference, so the context must outlive
 * the table. Say, think and emote go out through the context's sendText. Echo and emit first run
 * the program's macros through Expanded.
 */
#include "session/text_commands.h"

#include <optional>
#include <string>

#include "core/app_record.h"
#include "core/chars.h"
#include "core/display.h"
#include "session/command_replies.h"
#include "session/program_graph.h"

namespace {

// A command that sends its argument as a line of `kind` (`otherKind` for
// the 'no' form).
void RegisterSender(CommandTable& table, const CommandContext& c, const char* name, LineKind kind, LineKind otherKind,
                    bool expandMacros) {
  // call.on picks kind for the plain form and otherKind for the 'no' form.
  table.Register(name, [&c, kind, otherKind, expandMacros](const CommandCall& call) {
    if (!call.argument) {
      c.SystemLine(UsageLine(call.word, "text"));
      return false;
    }
    return c.sendText(*call.argument, call.on ? kind : otherKind, expandMacros, call.line);
  });
}

// The argument with the program's macros expanded (unless its line came
// expanded), or nothing (after the beep) when it does not fit.
std::optional<std::string> Expanded(const CommandContext& c, const CommandCall& call) {
  // A missing argument expands as empty text instead of showing a usage line.
  std::string text(call.argument.value_or(""));
  const bool expand = !ComesExpanded(call.line.source);
  // A line whose source comes expanded skips the macros but still faces the length test. For
  // example, 600 characters beep.
  if ((expand && !c.graph.Macros()(text, kEchoCapacity)) || text.size() > kEchoCapacity) {
    c.graph.sounds.Beep();
    return std::nullopt;
  }
  return text;
}

}  // namespace

void RegisterTextCommands(CommandTable& table, const CommandContext& c) {
  table.Register("say", [&c](const CommandCall& call) {
    if (!call.argument) {
      c.SystemLine(UsageLine(call.word, "text"));
      return false;
    }
    // The plain form sends the argument unchanged and the 'no' form lower-cases it. Say never
    // expands macros.
    const std::string text = call.on ? std::string(*call.argument) : LowerCase(*call.argument);
    return c.sendText(text, LineKind::Speak, false, call.line);
  });
  RegisterSender(table, c, "think", LineKind::Think, LineKind::Emote, true);
  RegisterSender(table, c, "emote", LineKind::Emote, LineKind::Think, true);
  table.Register("echo", [&c](const CommandCall& call) {
    // Returns false in every case, the same answer a failed send gives.
    if (std::optional<std::string> text = Expanded(c, call)) c.window.PutOnInputLine(*text);
    return false;
  });
  table.Register("emit", [&c](const CommandCall& call) {
    std::optional<std::string> text = Expanded(c, call);
    if (!text) return false;
    ChatPrint(c.graph.window, LineStyle::Self, *text + "\r\n");
    return true;
  });
  table.Register("anon", [&c](const CommandCall&) {
    // Flips the anonymous flag and reports the new state as an error-styled line.
    const bool on = !c.graph.modes.anonymous.load();
    c.graph.modes.anonymous = on;
    ChatPrint(c.graph.window, LineStyle::Error,
              std::string("\r\nAnonymous: ") + (on ? "ON (reset at chat end)" : "OFF") + "\r\n");
    return true;
  });
  table.Register("version", [&c](const CommandCall&) {
    c.SystemLine("*** Corvelle Build " + std::to_string(kBuildNumber) + " ***");
    return true;
  });
  table.Register("cls", [&c](const CommandCall&) {
    c.window.ClearDisplay();
    return true;
  });
  table.Register("quit", [&c](const CommandCall& call) {
    // Only the exact argument "hard" asks for an immediate close. Any other argument closes
    // normally.
    c.window.Close(call.argument && *call.argument == "hard");
    return true;
  });
}
