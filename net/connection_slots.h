#pragma once
// The connection slot record of a chat window (the main display and each
// private window): a signature, the number of slots and 32-bit slots, reached
// from the window handle from any thread.
#include <cstdint>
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
// index outside 0..kConnectionSlotCount-1 or a damaged record shows the
// internal-error box and gives nothing (false).
std::optional<int32_t> ReadWindowSlot(platform::Window window, int index);
bool WriteWindowSlot(platform::Window window, int index, int32_t value);
// Adds `delta` and returns the new value.
std::optional<int32_t> AddWindowSlot(platform::Window window, int index, int32_t delta);
// Stores `value` and returns what the slot held.
std::optional<int32_t> ExchangeWindowSlot(platform::Window window, int index, int32_t value);

// Stores `socket` as the window's connection and returns 1. When the window
// has no record the socket is closed, the last socket error becomes 10068
// ("the system property table is full") and the result is 0. A socket stored
// here is no longer the pending chat socket (see connect.h).
int SetWindowSocket(platform::Window window, platform::Socket socket);
// The window's connection, or -1 when it has none (or no record).
platform::Socket WindowSocket(platform::Window window);
// When the window holds a socket: clears the slot, closes the socket quietly
// and shows "Socket closed" on the status line.
void CloseWindowConnection(platform::Window window);

// True when `socket` is (or was, until the program itself took it away) the
// window's connection, or is no socket at all: a failure on it is then a
// failure of the window's connection. Any other socket is a worker's own.
bool IsWindowConnection(platform::Window window, platform::Socket socket);

// Slot 15: a handler asks the chat thread to connect again; taking the
// request clears it.
void RequestReconnect(platform::Window window);
bool TakeReconnectRequest(platform::Window window);
// Slot 3: incoming handling waits while it is non-zero.
bool DispatchHeld(platform::Window window);
