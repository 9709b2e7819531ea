/*
 * Reads proxy replies under one deadline and turns failures into user lines. ReadReplyBytes
 * alternates WaitForData and ReadSome until the buffer is full, mapping each wait outcome to a
 * ReplyRead. ReadProxyReplyFrom reads the version byte first, so a wrong proxy type is named
 * before the rest is awaited. Any other problem goes to ReportReplyProblem.
 */
#include "net/proxy_reply.h"

#include "core/shared_settings.h"
#include "core/text_format.h"
#include "net/report.h"

int ProxyTimeoutSeconds() { return ProxySnapshot().timeoutSeconds; }

ReplyRead ReadReplyBytes(ProxyChannel& channel, uint8_t* buffer, size_t length, const ReplyDeadline& deadline,
                         size_t* got) {
  *got = 0;
  // Each pass waits against the same deadline, so a reply that trickles in byte by byte is still
  // bounded as a whole.
  while (*got < length) {
    switch (channel.WaitForData(deadline)) {
      case ProxyChannel::Wait::Ready:
        break;
      case ProxyChannel::Wait::TimedOut:
        return ReplyRead::TimedOut;
      case ProxyChannel::Wait::Closed:
        return ReplyRead::Closed;
      case ProxyChannel::Wait::Failed:
        return ReplyRead::Failed;
      case ProxyChannel::Wait::Stopped:
        return ReplyRead::Stopped;
    }
    int n = channel.ReadSome(buffer + *got, length - *got);
    if (n < 0) return ReplyRead::Failed;
    if (n == 0) return ReplyRead::Closed;
    *got += static_cast<size_t>(n) <= length - *got ? static_cast<size_t>(n) : length - *got;
  }
  return ReplyRead::Done;
}

void ReportReplyProblem(ReplyRead problem, platform::Window window, const char* action,
                        const ReplyDeadline& deadline) {
  switch (problem) {
    case ReplyRead::Done:
    case ReplyRead::Stopped:
      return;
    case ReplyRead::TimedOut:
      ReportProxyError(window, FormatString("*** %s failed because the connection timed out after waiting %ld seconds "
                                            "for reply from proxy server.",
                                            action, static_cast<long>(deadline.Seconds())));
      return;
    case ReplyRead::Closed:
      ReportProxyError(window, FormatString("*** %s failed while reading proxy reply because the proxy server closed "
                                            "the connection.",
                                            action));
      return;
    case ReplyRead::Failed:
      // Passing true (from the reader) skips ReportFailure's check for a window without a socket.
      // It then reports the socket error, if one is recorded.
      ReportFailure(window, true, action, "reading proxy reply");
      return;
  }
}

int ReadProxyReplyFrom(ProxyChannel& channel, int expectedVersion, platform::Window window, uint8_t* buffer,
                       size_t length, const char* action, const ReplyDeadline& deadline) {
  // An empty reply succeeds without reading, since there is no version byte to check.
  if (length == 0) return 1;
  size_t got = 0;
  ReplyRead result = ReadReplyBytes(channel, buffer, 1, deadline, &got);
  // If reading the first byte failed, result is not Done, so both the version check and the second
  // read are skipped; a time-out there goes straight to ReportReplyProblem.
  if (result == ReplyRead::Done && buffer[0] != expectedVersion) {
    ReportProxyError(window, FormatString("*** %s failed because the proxy server returned version %d, instead of "
                                          "expected version %d.",
                                          action, buffer[0], expectedVersion));
    return 0;
  }
  if (result == ReplyRead::Done) result = ReadReplyBytes(channel, buffer + 1, length - 1, deadline, &got);
  if (result != ReplyRead::Done) {
    ReportReplyProblem(result, window, action, deadline);
    return 0;
  }
  return 1;
}

int ReadProxyReply(int expectedVersion, platform::Window window, platform::Socket socket, void* buffer, int length,
                   const char* action) {
  // remember is false, so a disconnect of the chat connection does not stop this wait.
  SocketChannel channel(socket, false);
  // A negative length is treated as 0, which succeeds without reading.
  return ReadProxyReplyFrom(channel, expectedVersion, window, static_cast<uint8_t*>(buffer),
                            length < 0 ? 0 : static_cast<size_t>(length), action, ReplyDeadline(ProxyTimeoutSeconds()));
}
