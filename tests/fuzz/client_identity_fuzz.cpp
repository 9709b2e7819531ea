// The identification text of a room line, and the colours of a fade tag:
// any bytes. A block that does not parse names no server and no counter; a
// server it names is a dotted address with a port; at most 32 colours.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/client_marker.h"
#include "session/incoming_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ClientIdentity identity = IdentifyClient(text);
  if (identity.value == kClientUnknown && (!identity.serverAddress.empty() || identity.sentTicks)) std::abort();
  if (!identity.serverAddress.empty() && (identity.serverAddress.size() > 15 || identity.serverPort == 0))
    std::abort();
  if ((identity.value & kClientCorvelle) == 0 && (!identity.serverAddress.empty() || identity.sentTicks)) std::abort();
  if (ParseFadeColours(text).count > 32) std::abort();
  return 0;
}
