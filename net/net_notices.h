#pragma once
// What the network layer tells the user, as typed notices. The network code
// never writes a line, plays a sound, shows a status text or a box itself: it
// emits a notice, and the receiver registered for the window decides the
// line and its style, the sound, the status text or the box (the program's
// receiver is the session's, session/window_notices.h; tests record them).
//
// Addressing: a notice about a call goes to the receiver of the window the
// call was made for (the window whose display takes the call's lines). A call
// made for no window (nullptr: a quiet attempt, a probe) reports nothing. A
// notice for a window that registered no receiver is lost: it is counted
// (LostNotices, which a test of the program's wiring keeps at 0) and
// otherwise dropped, as a line for a window that is gone is. Progress is the
// main window's (App().mainWindow): the status ticker is its.
//
// Threads: any thread emits; a receiver never blocks the caller on the
// user-interface thread. The texts of a notice (std::string_view) are valid
// during the call only.
//
// A later subsystem that needs a notice of its own adds a kind to
// net_notices.def, with the fields it fills written beside it, and its effect
// to the session's table (session/notice_effects.cpp); the table's test
// checks that every kind has its row.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/window_registry.h"
#include "platform/post.h"

struct NetNotice {
  enum class Kind {
#define NET_NOTICE(name) name,
#define NET_PROGRESS(name)
#include "net/net_notices.def"
#undef NET_PROGRESS
#undef NET_NOTICE
  };
  static constexpr int kKinds = 0
#define NET_NOTICE(name) +1
#define NET_PROGRESS(name)
#include "net/net_notices.def"
#undef NET_PROGRESS
#undef NET_NOTICE
      ;
  Kind kind;
  std::string_view action{};  // the caller's action ("Chat", "connect to the POP3 mail server", ...)
  std::string_view call{};    // the failed call
  std::string_view host{};
  std::string_view detail{};
  std::string_view text{};
  int error = 0;  // the socket error number
  int number = 0;
};

struct NetProgress {
  enum class Kind {
#define NET_NOTICE(name)
#define NET_PROGRESS(name) name,
#include "net/net_notices.def"
#undef NET_PROGRESS
#undef NET_NOTICE
  };
  static constexpr int kKinds = 0
#define NET_NOTICE(name)
#define NET_PROGRESS(name) +1
#include "net/net_notices.def"
#undef NET_PROGRESS
#undef NET_NOTICE
      ;
  Kind kind;
  std::string_view subject{};
};

// The names of the kinds as net_notices.def writes them (the kinds count
// from 0 to kKinds - 1).
const char* KindName(NetNotice::Kind kind);
const char* KindName(NetProgress::Kind kind);

class NetNotices {
 public:
  virtual ~NetNotices() = default;
  // A notice about a call made for the receiver's window. Any thread.
  virtual void Notice(const NetNotice& notice) = 0;
  // A step of a lookup or a connection, for the status ticker. Any thread.
  virtual void Progress(const NetProgress& progress) = 0;
};

// Registers `notices` for `window` (nullptr removes the entry). The receiver
// must outlive every call that may still report for the window.
void SetWindowNetNotices(platform::Window window, NetNotices* notices);
NetNotices* WindowNetNotices(platform::Window window);

// Hands `notice` to the window's receiver (see Addressing above).
void Notify(platform::Window window, const NetNotice& notice);
// Hands `progress` to the main window's receiver.
void NotifyProgress(const NetProgress& progress);

// Notices lost because their window registered no receiver, since the start.
uint64_t LostNotices();
// Counts one more (the registries of the layers above keep the one count).
void CountLostNotice();

// For the registries of this layer and the layers above: the receiver of
// `window`; nullptr for no window, and a lost notice for a window that
// registered none.
template <typename Receiver>
Receiver* NoticeReceiver(const WindowRegistry<Receiver>& receivers, platform::Window window) {
  if (!window) return nullptr;
  Receiver* receiver = receivers.Find(window);
  if (!receiver) CountLostNotice();
  return receiver;
}

// The name of kind `index` in a table of kind names, "?" outside it.
template <size_t N>
const char* KindNameAt(const char* const (&names)[N], size_t index) {
  return index < N ? names[index] : "?";
}
