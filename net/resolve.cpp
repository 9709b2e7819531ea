#include "net/resolve.h"

#include "core/display.h"
#include "core/status_line.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "net/report.h"
#include "platform/sockets.h"

uint32_t ResolveHost(platform::Window window, uint32_t& address, const char* host, const char* action,
                     bool reportFailure) {
  if (action) ShowStatus(FormatString("Finding Host %s", host));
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
      ChatPrint(window, LineStyle::Error,
                FormatString("*** Could not %s\r\n*** %s(%s) failed because %s is not an internet host.\r\n", action,
                             "gethostbyname", host, host));
      ShowStatus(FormatString("%s failed", action));
    }
    return 0;
  }
  address = found.addresses.front();
  return address;
}
