/*
 * Holds the program's single ChatOutlets, created on first use. ResetOutlets sets each hook to an
 * empty value, so every outlet's default behaviour applies again.
 */
#include "protocol/chat_outlets.h"

ChatOutlets& Outlets() {
  static ChatOutlets outlets;
  return outlets;
}

void ResetOutlets() {
  ChatOutlets& o = Outlets();
  o.roomText.Set({});
  o.rawMode.Set({});
  o.styleShown.Set({});
  o.nameColumn.Set({});
  o.isIgnored.Set({});
  o.nameFiltered.Set({});
  o.hiddenUser.Set({});
  o.countFiltered.Set({});
  o.addRecentName.Set({});
  o.transcript.Set({});
  o.anonymousMode.Set({});
  o.clientMarkerItems.Set({});
  o.uploaderRunning.Set({});
  o.verboseStatus.Set({});
  o.messageSent.Set({});
  o.sessionEvent.Set({});
}
