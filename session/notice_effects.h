#pragma once
// What the user sees of each notice of the network and protocol layers
// (net/net_notices.h, protocol/protocol_notices.h): the lines and their
// styles, the sound event, the status text, the box, and the words of each
// question. The texts are the program's own; WindowNotices
// (window_notices.h) carries the effects out.
#include <optional>
#include <string>
#include <vector>

#include "core/display.h"
#include "net/net_notices.h"
#include "platform/ask.h"
#include "protocol/protocol_notices.h"

struct NoticeLine {
  LineStyle style;
  std::string text;          // without the line end
  bool verboseOnly = false;  // shown only while the verbose-status switch is on
  bool operator==(const NoticeLine&) const = default;
};

struct NoticeEffect {
  int sound = 0;                            // the sound event raised first (0: none)
  std::vector<NoticeLine> lines{};          // written together, in order, each ending in CR LF
  std::string status{};                     // the status ticker's text ("" none)
  std::optional<platform::Question> box{};  // shown on the window's thread; nobody waits for it
};

NoticeEffect EffectOf(const NetNotice& notice);
NoticeEffect EffectOf(const NetProgress& progress);
NoticeEffect EffectOf(const ProtocolNotice& notice);
// The box that asks `question` (a yes/no question).
platform::Question QuestionOf(const ProtocolQuestion& question);
