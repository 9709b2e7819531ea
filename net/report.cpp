/*
 * Turns socket failures into typed notices for a window's receiver. The socket error is read
 * first, before other calls can change it.
 */
#include "net/report.h"

#include "net/connection_slots.h"
#include "net/net_notices.h"
#include "platform/sockets.h"

void ReportProxyError(platform::Window window, std::string_view text) {
  Notify(window, {.kind = NetNotice::Kind::ProxyError, .text = text});
}

void ReportFailure(platform::Window window, bool fromReader, const char* action, const char* detail) {
  int error = platform::LastSocketError();
  // When the failing call did not come from the reader and the window's socket is already gone, a
  // close is reported instead. TakeCloseRequest's answer chooses ConnectionClosed over
  // NotConnected.
  if (!fromReader && WindowSocket(window) == platform::kNoSocket) {
    const bool closedByUser = TakeCloseRequest(window);
    Notify(window, {.kind = closedByUser ? NetNotice::Kind::ConnectionClosed : NetNotice::Kind::NotConnected});
    return;
  }
  // With no socket error recorded, nothing is reported.
  if (error == 0) return;
  Notify(window, {.kind = NetNotice::Kind::TransferFailed, .action = action, .detail = detail, .error = error});
}

void ReportCouldNot(platform::Window window, const char* action, const char* call, const char* host) {
  Notify(window, {.kind = NetNotice::Kind::CouldNot,
                  .action = action,
                  .call = call,
                  .host = host,
                  .error = platform::LastSocketError()});
  // Also sends the main window's status ticker a Failed step named by the action.
  NotifyProgress({NetProgress::Kind::Failed, action});
}
