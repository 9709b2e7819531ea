// Dotted addresses from settings and typed host names: any text either parses
// to an address that prints back to the same value, or is not numeric.
#include <cstdlib>
#include <string_view>

#include "net/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto address = ParseDottedAddress(text);
  if (!address) return 0;
  auto again = ParseDottedAddress(DottedAddress(*address));
  if (!again || *again != *address) std::abort();
  return 0;
}
