#pragma once
// The connection slot record of a chat window (the main display and each
// private window): a signature, the number of slots and 32-bit slots, reached
// from the window handle from any thread.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/post.h"
#include "platform/sockets.h"

enum ConnectionSlot : int {
  kSlotSocket = 0,       // the window's connection (-1 or 0: none)
  kSlotHold = 3,         // non-zero: incoming packets wait (the display's pause count)
  kSlotCloseState = 7,   // CloseState
  kSlotChanged = 8,      // changed since the last refresh
  kSlotLineCount = 9,    // lines written
  kSlotContrast = 10,    // contrast correction on
  kSlotBackground = 12,  // background colour
  kSlotFocusBack = 13,   // one-shot: the next left click sends the focus to the input line
  kSlotEscapes = 14,     // escape permissions
  kSlotReconnect = 15,   // the server asked for a reconnect
};
inline constexpr int kConnectionSlotCount = 16;
inline constexpr uint32_t kConnectionSlotSignature = 0x90909;

enum CloseState : int32_t {
  kConnectionOpen = 0,
  kCloseRequested = 1,  // the user asked to disconnect
  kCloseReported = 2,   // the closing has been reported
};

// Gives the window a record with every slot 0 and slot 0 = -1 (no socket);
// a window that has one keeps it.
void AttachConnectionSlots(platform::Window window);
// Forgets the window's record (the window is going away).
void DetachConnectionSlots(platform::Window window);
bool HasConnectionSlots(platform::Window window);

// Slot access. A window without a record gives nothing (false) quietly; an
// index outside 0..kConnectionSlotCount-1 or a damaged record reports the
// internal error SlotMissing to the window and gives nothing (false). Slot 0 is read here but only
// changed by SetWindowSocket and CloseWindowConnection (a write is refused as
// a bad access).
std::optional<int32_t> ReadWindowSlot(platform::Window window, int index);
bool WriteWindowSlot(platform::Window window, int index, int32_t value);
// Adds `delta` and returns the new value.
std::optional<int32_t> AddWindowSlot(platform::Window window, int index, int32_t delta);
// Stores `value` and returns what the slot held.
std::optional<int32_t> ExchangeWindowSlot(platform::Window window, int index, int32_t value);
// Stores `desired` when the slot holds `expected`, in one step; true when it did.
bool CompareExchangeWindowSlot(platform::Window window, int index, int32_t expected, int32_t desired);

// The window's connection is owned by its slot record. The socket is closed
// exactly once, when the record has let it go and the last call on it
// (ConnectionUse) has ended, so its handle can never be reused by another
// socket while a reader or sender still works on it.
//
// Hands `socket` to the window as its connection (the close state becomes
// open) and returns 1. The pending chat socket (connect.h) is handed over only
// while its attempt has not been stopped by a disconnect; otherwise it is
// closed, the last socket error becomes 10004 ("the call was cancelled") and
// the result is 0. When the window has no record the socket is closed, the
// last socket error becomes 10068 ("the system property table is full") and
// the result is 0.
int SetWindowSocket(platform::Window window, platform::Socket socket);
// The window's connection, or -1 when it has none (or no record). Only for
// looking: calls on the socket go through ConnectionUse.
platform::Socket WindowSocket(platform::Window window);
// When the window holds a connection: takes it out of the slot, shuts it down
// both ways (a call blocked on it in another thread wakes and ends), reports
// the progress SocketClosed, and closes it as soon as no call uses it any
// more (at once when none does). Any thread may call it.
void CloseWindowConnection(platform::Window window);

struct HeldConnection;

// Keeps the window's connection open for one call on it (a receive, a send, a
// wait), taken before the call and let go after it.
class ConnectionUse {
 public:
  explicit ConnectionUse(platform::Window window);
  // The socket, or -1 when the window held no connection.
  platform::Socket Socket() const;
  // True once the program has taken the connection from the window
  // (CloseWindowConnection) or the window held none: the call should end.
  bool Taken() const;

 private:
  platform::Window window_;
  std::shared_ptr<HeldConnection> held_;
};

// True when `socket` is the window's connection or one the program has taken
// from it while a call still uses it, or is no socket at all: a failure on it
// is then a failure of the window's connection. Any other socket, a closed
// connection's old handle value included, is a worker's own.
bool IsWindowConnection(platform::Window window, platform::Socket socket);
// True when `socket` was the window's connection and the program has taken it
// away (while a call still uses it): an end of the stream on it is the
// program's own disconnect, not the peer's.
bool WindowConnectionTaken(platform::Window window, platform::Socket socket);

// Slot 7 from 1 (the user asked to disconnect) to 2 (reported) in one step:
// true for the one caller that made the change.
bool TakeCloseRequest(platform::Window window);

// Slot 15: a handler asks the chat thread to connect again; taking the
// request clears it.
void RequestReconnect(platform::Window window);
bool TakeReconnectRequest(platform::Window window);
// Slot 3: incoming handling waits while it is non-zero.
bool DispatchHeld(platform::Window window);
