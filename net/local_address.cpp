/*
 * Works out the local address on each UpdateLocalAddress call, doing the lookup without the lock
 * and then storing a copy under a mutex for LocalAddress readers. The HTTP port lives in an
 * atomic, so SetHttpServerPort needs no lock.
 */
#include "net/local_address.h"

#include <atomic>
#include <mutex>

#include "core/app_record.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "platform/sockets.h"

namespace {
std::mutex g_lock;
LocalAddressInfo g_local;
std::atomic<uint32_t> g_httpPort{8001};

// The address the settings or the machine's own name give; 0 when none.
uint32_t FindLocalAddress() {
  const Options& options = App().options;
  if (options.IpAddr != 0) return static_cast<uint32_t>(options.IpAddr);
  std::string name;
  platform::HostAddresses found;
  if (!platform::LocalHostName(name) || !platform::LookupHost(name.c_str(), found)) return 0;
  return ChooseOwnAddress(found.addresses, options.HostNum);
}
}  // namespace

uint32_t ChooseOwnAddress(const std::vector<uint32_t>& addresses, int hostNum) {
  if (addresses.empty()) return 0;
  int index = hostNum;
  // For example, hostNum -1 becomes 9; with three addresses, 9 is past the end and the first
  // address is taken.
  if (index < 0) index = 9;
  if (index > 9) index = 0;
  if (static_cast<size_t>(index) >= addresses.size()) index = 0;
  return addresses[static_cast<size_t>(index)];
}

void UpdateLocalAddress() {
  LocalAddressInfo info;
  info.value = FindLocalAddress();
  if (info.value != 0) info.text = DottedAddress(info.value);
  // The port is read now: a later SetHttpServerPort changes `advertised` only at the next update.
  uint32_t port = g_httpPort.load();
  info.advertised = port == 80 ? info.text : FormatString("%s:%lu", info.text.c_str(), static_cast<unsigned long>(port));
  std::lock_guard<std::mutex> lock(g_lock);
  g_local = info;
}

LocalAddressInfo LocalAddress() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_local;
}

void SetHttpServerPort(uint32_t port) { g_httpPort.store(port); }
uint32_t HttpServerPort() { return g_httpPort.load(); }
