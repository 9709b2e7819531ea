#include "net/report.h"

#include "core/display.h"
#include "core/sound_events.h"
#include "core/status_line.h"
#include "core/text_format.h"
#include "net/connection_slots.h"
#include "net/net_errors.h"
#include "platform/sockets.h"

void WriteErrorLine(platform::Window window, const std::string& text) {
  ChatPrint(window, LineStyle::Error, text + "\r\n");
}

void ReportFailure(platform::Window window, bool fromReader, const char* action, const char* detail) {
  int error = platform::LastSocketError();
  if (!fromReader && WindowSocket(window) == platform::kNoSocket) {
    if (TakeCloseRequest(window)) {
      RaiseSoundEvent(kSoundChatClosed);
      ChatPrint(window, LineStyle::Text, "Chat connection closed.\r\n");
    } else {
      WriteErrorLine(window, "*** Not connected.");
    }
    return;
  }
  if (error == 0) return;
  WriteErrorLine(window, FormatString("*** %s failed while %s because %s", action, detail,
                                      NetErrorTextFor(error).c_str()));
}

void ReportCouldNot(platform::Window window, const char* action, const char* call, const char* host) {
  std::string reason = NetErrorText();
  ChatPrint(window, LineStyle::Error,
            FormatString("*** Could not %s\r\n*** %s(%s) failed because %s\r\n", action, call, host, reason.c_str()));
  ShowStatus(FormatString("%s failed", action));
}
