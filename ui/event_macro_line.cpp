#include "ui/event_macro_line.h"

#include <string>

#include "core/display.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "protocol/window_events.h"
#include "ui/room_line.h"
#include "ui/typed_line.h"

void InterpretEventMacroLine(platform::Window window, std::string_view line) {
  if (IsCommandLine(line)) {
    ChatPrint(window, LineStyle::Error, CommandsNotAvailableLine(line) + "\r\n");
    return;
  }
  OnWindowConnection(window, [line](ChatConnection& connection) {
    SendRoomLine(connection, LineKind::Speak, CurrentRoom(), ChatName(), line);
  });
}

bool SendWindowEventMacro(platform::Window window, MacroEvent event, bool anonymous, const ReplacementList& list,
                          MacroSources& sources) {
  if (WindowSocket(window) == platform::kNoSocket) return false;
  return SendEventMacro(event, anonymous, list, sources,
                        [window](const std::string& line) { InterpretEventMacroLine(window, line); });
}
