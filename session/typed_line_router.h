#pragma once
// The route of every line the user gives the chat (typed, from another
// program's WM_COPYDATA, a user button, a play file or the extension window):
// the command table, the ":" emote shortcut, composing with the tool bar's
// buttons, sending (as an away message in 'way' mode) and the input history.
// Each step is answered by its owner through the small interfaces below.
#include <cstdint>
#include <string>
#include <string_view>

#include "session/command_table.h"
#include "session/outgoing_line.h"
#include "session/routed_line.h"
#include "session/send_line.h"

// The input history of the input line: newest on top, at most
// kInputHistoryDepth lines.
inline constexpr int kInputHistoryDepth = 200;
class InputHistory {
 public:
  virtual ~InputHistory() = default;
  // The newest line, "" when there is none.
  virtual std::string Newest() = 0;
  // Puts `line` on top, dropping the oldest beyond kInputHistoryDepth.
  virtual void Add(std::string_view line) = 0;
};

// What the route shows the user.
class LineFeedback {
 public:
  virtual ~LineFeedback() = default;
  // A message of the route (a refused command line), as a system line.
  virtual void SystemLine(std::string_view text) = 0;
  // A line another program gave, shown as it came before it is routed.
  virtual void ShowGivenLine(std::string_view text) = 0;
  // A line was refused or could not be sent: the warning beep.
  virtual void Refused() = 0;
};

// What the ":" emote shortcut made of a line.
enum class EmoteVerdict {
  NotEmote,  // chat text after all (a smiley, or no emotes)
  Done,      // sent as an emote
  Refused,   // nothing sent (the shortcut gave its own beep or line)
};
class EmoteShortcut {
 public:
  virtual ~EmoteShortcut() = default;
  // Takes a line that begins with ":".
  virtual EmoteVerdict Take(const RoutedLine& line) = 0;
};

// The settings and modes a line is composed and sent with, as they are now.
struct LineSettings {
  uint32_t style;         // [Options] Style
  uint32_t customColour;  // the "Color" button's colour, 0x00BBGGRR
  bool preface;           // [Options] Preface: "(name) " of the selected user in front
  bool keepHistory;       // [Options] History
  bool anonymous;         // anonymous mode: no commands or emotes, the line goes out bare
  unsigned codePage;      // the code page typed text is in
  bool operator==(const LineSettings&) const = default;
};
class LineSettingsSource {
 public:
  virtual ~LineSettingsSource() = default;
  virtual LineSettings Current() = 0;
};

struct TypedLineCollaborators {
  CommandTable& commands;
  EmoteShortcut& emotes;
  AwayHook& away;
  LineSettingsSource& settings;
  MacroExpander expandMacros;  // the macro expander over the replacements and the live variables
  LineBlender& blender;        // the rainbow
  ChatLineSender& sender;
  InputHistory& history;
  LineFeedback& feedback;
};

// What became of a routed line.
enum class LineOutcome {
  Taken,  // done: a typed line's input box is cleared
  Kept,   // refused or not sent: the input box keeps the line
};

class TypedLineRouter {
 public:
  explicit TypedLineRouter(TypedLineCollaborators parts);

  // Routes `line`. An empty line is kept and nothing happens. A line from
  // another program is first shown as it came. Typed lines, buttons, the
  // extension and other programs' lines then go, unless anonymous mode is
  // on, to the command table when they begin with "/" and to the emote
  // shortcut when they begin with ":". Play-file lines and anything else are
  // chat text: composed in the mode of the buttons (the line is refused with
  // a beep when it does not fit) and sent (SendLine; a line that was not sent
  // beeps). A command that is done and a line that was sent go into the
  // history with [Options] History on (not again when already on top); play
  // files keep no history.
  LineOutcome Route(const RoutedLine& line);

  // Composes `text` as a line of `kind` with `line`'s tool bar, expanding
  // macros unless `expandMacros` is false, and sends it; `line.text` goes
  // into the history when it was sent. The path of chat text, also for
  // commands that send text and for the emote shortcut.
  LineOutcome SendChatText(std::string_view text, LineKind kind, const RoutedLine& line, bool expandMacros = true);

 private:
  LineOutcome Send(std::string_view text, LineKind kind, const RoutedLine& line, const LineSettings& settings,
                   bool expandMacros = true);
  void KeepInHistory(const RoutedLine& line, const LineSettings& settings);

  TypedLineCollaborators parts_;
};
