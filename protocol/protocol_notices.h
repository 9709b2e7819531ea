#pragma once
// What the protocol layer tells the user and asks of the user, as typed
// notices and questions: the chat session's progress and failures, the
// packet reader's troubles, the requests it refuses, the login's progress and
// results, the debug reports of packets the handlers could not use. The
// protocol never writes a line, plays a sound or asks with a box itself: the
// receiver registered for the window decides (the program's is the
// session's, session/window_notices.h; tests record them). The same receiver
// takes the network layer's notices of the window (net/net_notices.h), whose
// addressing and lost-notice rules hold here too.
//
// Threads: notices come from any thread and never block it on the user
// interface. A question is asked on the window's own thread: a caller on
// another thread (the chat session thread, a worker) waits for the answer,
// and the window's thread goes on meanwhile. The texts of a notice are valid
// during the call only.
//
// A later subsystem that needs a notice or a question of its own adds a kind
// to protocol_notices.def, with the fields it fills written beside it, and
// its effect to the session's table (session/notice_effects.cpp); the table's
// test checks that every kind has its row.
#include <cstdint>
#include <string_view>

#include "net/net_notices.h"
#include "platform/post.h"

struct ProtocolNotice {
  enum class Kind {
#define PROTOCOL_NOTICE(name) name,
#define PROTOCOL_QUESTION(name)
#include "protocol/protocol_notices.def"
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE
  };
  static constexpr int kKinds = 0
#define PROTOCOL_NOTICE(name) +1
#define PROTOCOL_QUESTION(name)
#include "protocol/protocol_notices.def"
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE
      ;
  Kind kind;
  std::string_view subject{};
  std::string_view detail{};
  std::string_view bytes{};  // raw bytes, shown in their printable form
  int64_t number = 0;
  int64_t count = 0;
  int64_t size = 0;
};

struct ProtocolQuestion {
  enum class Kind {
#define PROTOCOL_NOTICE(name)
#define PROTOCOL_QUESTION(name) name,
#include "protocol/protocol_notices.def"
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE
  };
  static constexpr int kKinds = 0
#define PROTOCOL_NOTICE(name)
#define PROTOCOL_QUESTION(name) +1
#include "protocol/protocol_notices.def"
#undef PROTOCOL_QUESTION
#undef PROTOCOL_NOTICE
      ;
  Kind kind;
  std::string_view subject{};
};

// The names of the kinds as protocol_notices.def writes them (the kinds count
// from 0 to kKinds - 1).
const char* KindName(ProtocolNotice::Kind kind);
const char* KindName(ProtocolQuestion::Kind kind);

class ProtocolNotices : public NetNotices {
 public:
  using NetNotices::Notice;
  // A notice of the protocol for the receiver's window. Any thread.
  virtual void Notice(const ProtocolNotice& notice) = 0;
  // Asks `question` on the window's thread and returns true for YES. A
  // caller on another thread waits for the answer; a question that cannot be
  // asked (the window is going, the program is closing) is answered NO.
  virtual bool Confirm(const ProtocolQuestion& question) = 0;
};

// Registers `notices` for `window`, for the protocol's notices and the
// network layer's (nullptr removes both). The receiver must outlive every
// thread that may still report for the window.
void SetWindowNotices(platform::Window window, ProtocolNotices* notices);

// Hands `notice` to the window's receiver: nothing for no window; counted
// lost for a window without a receiver.
void Notify(platform::Window window, const ProtocolNotice& notice);
// Asks the window's receiver; NO for no window, and counted lost for a window
// without a receiver.
bool Confirm(platform::Window window, const ProtocolQuestion& question);
