/*
 * Turns a host into an IPv4 address. A dotted number is parsed directly and never looked up. Any
 * other name goes to the platform lookup, and only an IPv4 answer with at least one address is
 * accepted.
 */
#include "net/resolve.h"

#include "net/addresses.h"
#include "net/net_notices.h"
#include "net/report.h"
#include "platform/sockets.h"

uint32_t ResolveHost(platform::Window window, uint32_t& address, const char* host, const char* action,
                     bool reportFailure) {
  if (action) NotifyProgress({NetProgress::Kind::FindingHost, host});
  if (auto numeric = ParseDottedAddress(host)) {
    address = *numeric;
    return address;
  }
  platform::HostAddresses found;
  if (!platform::LookupHost(host, found)) {
    if (action && reportFailure) ReportCouldNot(window, action, "gethostbyname", host);
    return 0;
  }
  if (found.family != platform::kFamilyIPv4 || found.addresses.empty()) {
    if (action && reportFailure) {
      Notify(window,
             {.kind = NetNotice::Kind::NotInternetHost, .action = action, .call = "gethostbyname", .host = host});
      NotifyProgress({NetProgress::Kind::Failed, action});
    }
    return 0;
  }
  // When the lookup gives several addresses, the first is taken.
  address = found.addresses.front();
  return address;
}
