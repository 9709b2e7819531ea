/*
 * Event macro lines of a window take two paths. A command line is copied to the heap and posted to
 * the window, whose handler reclaims it with TakeEventMacroCommand. Other text is converted to
 * UTF-8 and sent to the current room on the window's connection. SendWindowEventMacro hands
 * InterpretEventMacroLine to SendEventMacro only while the window has a socket.
 */
#include "ui/event_macro_line.h"

#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "protocol/room_line.h"
#include "protocol/window_events.h"
#include "session/send_line.h"
#include "ui/typed_line.h"

void InterpretEventMacroLine(platform::Window window, std::string_view line, bool command) {
  if (command) {
    // A heap copy, because the message outlives the caller's string_view; ownership passes to the
    // receiver, and the block is freed here only when the post fails.
    auto* command = new std::string(line);
    if (!platform::PostToWindow(window, kEventMacroCommandMessage, 0, reinterpret_cast<intptr_t>(command)))
      delete command;
    return;
  }
  const std::optional<std::string> utf8 = OutgoingUtf8(line, App().codePage);
  // When OutgoingUtf8 yields nothing, the line is dropped silently.
  if (!utf8) return;
  OnWindowConnection(window, [&utf8](ChatConnection& connection) {
    SendRoomLine(connection, LineKind::Speak, CurrentRoom(), ChatName(), *utf8);
  });
}

std::unique_ptr<std::string> TakeEventMacroCommand(intptr_t lParam) {
  // Takes ownership of the block posted by InterpretEventMacroLine, so each message's lParam must
  // be taken exactly once.
  return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(lParam));
}

bool SendWindowEventMacro(platform::Window window, MacroEvent event, bool anonymous, const ReplacementList& list,
                          MacroSources& sources) {
  if (WindowSocket(window) == platform::kNoSocket) return false;
  return SendEventMacro(event, anonymous, list, sources,
                        [window](const std::string& line, bool command) { InterpretEventMacroLine(window, line, command); });
}
