#pragma once
// Sending and receiving on blocking sockets, waiting for data, closing.
#include <cstddef>

#include "platform/post.h"
#include "platform/sockets.h"

// One receive / send. A failure with 10004 (interrupted), 10055 (no buffer
// space) or 10035 (would block) is retried after a pause of 1 ms, then 2, 4
// and so on up to 2048 ms: twelve attempts, at most 4095 ms asleep. Any other
// failure, and the twelfth, gives -1. Counted by the activity counters
// (net_activity.h) while they run. RecvSome gives 0 when the peer has closed.
int RecvSome(platform::Socket socket, void* buffer, int length);
int SendSome(platform::Socket socket, const void* buffer, int length);
// Looks at up to `length` waiting bytes without taking them (blocks until
// there is data or the stream ends): the count, 0 at the end, -1 on error.
int PeekSome(platform::Socket socket, void* buffer, int length);

// Reads in pieces of at most 2048 bytes until `length` bytes have arrived.
// Returns `length`, or the count so far (possibly 0) when the peer closes
// first. On an error reports "*** <action> failed while receiving data because
// ..." (see ReportFailure) and returns -1. The window's own connection ended
// by the program (CloseWindowConnection) fails the same way, reported as the
// program's own disconnect, whatever the platform makes of the wake-up.
int RecvAll(platform::Window window, platform::Socket socket, void* buffer, int length, const char* action);

inline constexpr int kRecvPiece = 2048;

// The loop of RecvAll over any source of bytes: `receive(into, most)` takes
// at most `most` bytes (1..kRecvPiece) and returns the count, 0 at the end of
// the stream or -1 on an error. Returns `length`, the count so far at the end
// of the stream, or -1 on an error (also when a source claims more bytes than
// it was asked for). Never writes outside buffer[0, length).
template <typename Receive>
int ReceiveInPieces(Receive&& receive, char* buffer, int length) {
  int got = 0;
  while (got < length) {
    int most = length - got < kRecvPiece ? length - got : kRecvPiece;
    int n = receive(buffer + got, most);
    if (n < 0 || n > most) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}
// Sends until everything is sent: 1 (also for length 0), or 0 on an error.
int SendAll(platform::Socket socket, const void* buffer, int length);
// SendAll, reporting a failure as "*** <action> failed while sending data
// because ..." in the window (as RecvAll does).
int SendAllReported(platform::Window window, platform::Socket socket, const void* buffer, int length,
                    const char* action);

// When data is already waiting, returns its byte count at once. Otherwise
// waits for readability at most `seconds` seconds (0: for ever when `block` is
// set, else not at all) and returns the byte count then waiting. 0 means time
// out, no data, or a peer that closed without sending; -1 a bad socket.
int WaitReadable(platform::Socket socket, int seconds, bool block);

// Keeps the last socket error, shuts the sending side down, closes, restores
// the error and returns -1 (for `socket = CloseQuiet(socket);`). Does nothing
// for -1.
platform::Socket CloseQuiet(platform::Socket socket);
