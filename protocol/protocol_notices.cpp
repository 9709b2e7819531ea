#include "protocol/protocol_notices.h"

#include <iterator>

#include "core/window_registry.h"

namespace {
WindowRegistry<ProtocolNotices> g_receivers;

ProtocolNotices* ReceiverOf(platform::Window window) {
  if (!window) return nullptr;
  ProtocolNotices* notices = g_receivers.Find(window);
  if (!notices) CountLostNotice();
  return notices;
}
}  // namespace

void SetWindowNotices(platform::Window window, ProtocolNotices* notices) {
  g_receivers.Set(window, notices);
  SetWindowNetNotices(window, notices);
}

void Notify(platform::Window window, const ProtocolNotice& notice) {
  if (ProtocolNotices* notices = ReceiverOf(window)) notices->Notice(notice);
}

bool Confirm(platform::Window window, const ProtocolQuestion& question) {
  ProtocolNotices* notices = ReceiverOf(window);
  return notices && notices->Confirm(question);
}

const char* KindName(ProtocolNotice::Kind kind) {
  static const char* const kNames[] = {
#define PROTOCOL_NOTICE(name) #name,
#define PROTOCOL_QUESTION(name)
#include "protocol/protocol_notices.def"
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE
  };
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kNames) ? kNames[index] : "?";
}

const char* KindName(ProtocolQuestion::Kind kind) {
  static const char* const kNames[] = {
#define PROTOCOL_NOTICE(name)
#define PROTOCOL_QUESTION(name) #name,
#include "protocol/protocol_notices.def"
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE
  };
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kNames) ? kNames[index] : "?";
}
