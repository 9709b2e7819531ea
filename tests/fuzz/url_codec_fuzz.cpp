// Percent-encoding and the "host:port" form of a service host over any bytes.
// Encoding and decoding give the text back, with spaces as "+" or as they are;
// the bounded encoder stays inside its buffer, always terminates it, writes a
// prefix of the whole encoding made of whole escapes and all of it when there
// is room; the in-place decoder agrees with the other one except that it keeps
// "%00"; a parsed host that names a port gives itself back through the form a
// Host line sends.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/service_hosts.h"
#include "core/url_codec.h"
#include "tests/fuzz/settings_fuzz_support.h"

namespace {

void CheckBoundedEncode(const std::string& text, size_t capacity, bool spaceAsPlus) {
  const std::string whole = UrlEncode(std::string_view(text.c_str()), spaceAsPlus);
  GuardedBuffer out(capacity);
  size_t n = UrlEncode(out.data(), text.c_str(), capacity, spaceAsPlus);
  out.CheckGuard();
  if (capacity == 0) {
    if (n != 0) std::abort();
    return;
  }
  if (n >= capacity || out[n] != 0 || std::memcmp(out.data(), whole.data(), n) != 0) std::abort();
  // Never half an escape: the next byte of the whole encoding starts one.
  if (n < whole.size() && (n >= 1 && whole[n - 1] == '%')) std::abort();
  if (n < whole.size() && n >= 2 && whole[n - 2] == '%') std::abort();
  if (capacity >= whole.size() + 4 && n != whole.size()) std::abort();
}

void CheckDecode(const std::string& text) {
  const std::string decoded = UrlDecode(std::string_view(text));
  if (decoded.size() > text.size()) std::abort();
  std::vector<char> inPlace(text.begin(), text.end());
  inPlace.push_back(0);
  const size_t n = UrlDecode(inPlace.data());
  const size_t cut = std::strlen(text.c_str());  // the zero-terminated form ends at the first zero byte
  if (n > cut || inPlace[n] != 0) std::abort();
  const std::string zeroTerminated(text.c_str(), cut);
  bool escapedZero = false;
  for (size_t i = 0; i + 2 < zeroTerminated.size(); ++i)
    if (zeroTerminated.compare(i, 3, "%00") == 0) escapedZero = true;
  if (!escapedZero && std::string(inPlace.data(), n) != UrlDecode(std::string_view(zeroTerminated))) std::abort();
}

void CheckServiceHost(const std::string& text, int defaultPort) {
  ServiceHost host = ParseServiceHost(text, defaultPort);
  if (host.port < 0 || host.port > 65535) std::abort();
  if (host.port == 0) return;  // a damaged setting: no port is called
  if (ParseServiceHost(HostHeaderValue(host)) != host) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, 300);
  const int defaultPort = in.ConsumeBool() ? 80 : in.ConsumeIntegralInRange<int>(1, 65535);
  const std::string text = in.ConsumeRemainingBytesAsString();
  for (bool spaceAsPlus : {false, true}) {
    if (UrlDecode(UrlEncode(text, spaceAsPlus)) != text) std::abort();
    CheckBoundedEncode(text, capacity, spaceAsPlus);
  }
  CheckDecode(text);
  CheckServiceHost(text, defaultPort);
  return 0;
}
