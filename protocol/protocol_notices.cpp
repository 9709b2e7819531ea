/*
 * Keeps the per-window registry of notice receivers and forwards notices and questions to it. The
 * name tables are expanded from the same .def list as the Kind enums, so a kind's value indexes
 * its own name.
 */
#include "protocol/protocol_notices.h"

namespace {
WindowRegistry<ProtocolNotices> g_receivers;

#define PROTOCOL_NOTICE(name) #name,
#define PROTOCOL_QUESTION(name)
// With PROTOCOL_QUESTION expanding to nothing, the notice names keep their enum order, so
// kNoticeNames[k] names notice kind k.
constexpr const char* kNoticeNames[] = {
#include "protocol/protocol_notices.def"
};
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE

#define PROTOCOL_NOTICE(name)
#define PROTOCOL_QUESTION(name) #name,
constexpr const char* kQuestionNames[] = {
#include "protocol/protocol_notices.def"
};
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE
}  // namespace

void SetWindowNotices(platform::Window window, ProtocolNotices* notices) {
  g_receivers.Set(window, notices);
  // The same receiver is registered with the network layer too, so one call sets or removes both.
  SetWindowNetNotices(window, notices);
}

void Notify(platform::Window window, const ProtocolNotice& notice) {
  if (ProtocolNotices* notices = NoticeReceiver(g_receivers, window)) notices->Notice(notice);
}

bool Confirm(platform::Window window, const ProtocolQuestion& question) {
  ProtocolNotices* notices = NoticeReceiver(g_receivers, window);
  // Without a receiver the answer is false, which is NO.
  return notices && notices->Confirm(question);
}

const char* KindName(ProtocolNotice::Kind kind) { return KindNameAt(kNoticeNames, static_cast<size_t>(kind)); }

const char* KindName(ProtocolQuestion::Kind kind) { return KindNameAt(kQuestionNames, static_cast<size_t>(kind)); }
