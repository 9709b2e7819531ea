/*
 * Registers the /host, /ipaddr and /resolve commands on a command table, each handler bound to one
 * window. Handlers change [Options] HostNum or IpAddr at once on the calling thread. Any name
 * lookup and the rereading of the local address go to a worker, as a heap job that the worker owns
 * and frees. The worker then writes its outcome line to the window through CommandReply.
 */
#include "session/address_commands.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "net/http_presence.h"
#include "net/local_address.h"
#include "net/workers.h"
#include "platform/sockets.h"
#include "session/command_replies.h"
#include "session/host_patterns.h"

namespace {

// Marks that HostNum stays as stored. Host gets it when the argument is not a decimal number, and
// then writes nothing.
constexpr int kKeepHostNum = -2;
constexpr size_t kMaxHostName = 255;  // the longest name the name service takes

// A name the name service may be asked for: not too long, one word.
bool LookableName(std::string_view name) { return name.size() <= kMaxHostName && name.find(' ') == std::string::npos; }

std::string ForcedAddressLine() {
  // The option holds a signed 32-bit value. It is read back as unsigned, so 0 means no forced
  // address and DottedAddress gets the stored bits.
  const uint32_t forced = static_cast<uint32_t>(App().options.IpAddr.load());
  if (forced == 0) return "*** Forced IpAddr is off";
  return FormatString("*** Forced IpAddr is %s:%u", DottedAddress(forced).c_str(), HttpServerPort());
}

std::string HostLine() {
  const std::string server = HttpServerAddress();
  return FormatString("Host %d is '%s' Http is '%s'", App().options.HostNum.load(), LocalAddress().text.c_str(),
                      server.empty() ? "(server is off)" : server.c_str());
}

// What a worker does with the address: `name` ("" for none) is looked up and
// forced first; then the local address is read again and `report` written.
struct AddressJob {
  platform::Window window;
  std::string name;
  std::string (*report)();
};

// Stores and saves only on a change, so repeating the same /ipaddr writes nothing to the settings
// file. 0 turns forcing off.
void ForceAddress(uint32_t address) {
  if (static_cast<uint32_t>(App().options.IpAddr.load()) == address) return;
  App().options.IpAddr = static_cast<int32_t>(address);
  WriteIniInt("Options", "IpAddr", static_cast<int32_t>(address));
}

void RunAddressJob(void* argument) {
  // Takes ownership of the job allocated by OnWorker, so it is freed on every return, including
  // the early one after a failed lookup.
  std::unique_ptr<AddressJob> job(static_cast<AddressJob*>(argument));
  if (!job->name.empty()) {
    platform::HostAddresses found;
    // A failed or empty lookup leaves the forced address as it was and skips rereading the local
    // address. When several addresses come back, only the first is forced.
    if (!platform::LookupHost(job->name.c_str(), found) || found.addresses.empty()) {
      CommandReply(job->window, "*** Forced IpAddr: no address found for '" + job->name + "'; it stays as it was");
      return;
    }
    ForceAddress(found.addresses.front());
  }
  UpdateLocalAddress();
  CommandReply(job->window, job->report());
}

bool OnWorker(platform::Window window, std::string name, std::string (*report)()) {
  // Ownership passes to the worker only when StartWorker succeeds. Otherwise the job is freed here
  // and the failure is reported on the window.
  auto* job = new AddressJob{window, std::move(name), report};
  if (StartWorker(RunAddressJob, job)) return true;
  delete job;
  CommandReply(window, "*** The address could not be read: no worker could start.");
  return false;
}

bool Host(const CommandCall& call, platform::Window window) {
  int hostNum = App().options.HostNum;
  // For example, "/host abc" gives kKeepHostNum, so nothing is written, yet the addresses are
  // still reread and reported.
  if (!call.on) hostNum = 0;
  else if (call.argument) hostNum = DecimalArgument(*call.argument).value_or(kKeepHostNum);
  if (hostNum != kKeepHostNum) {
    App().options.HostNum = hostNum;
    WriteIniInt("Options", "HostNum", hostNum);
  }
  return OnWorker(window, "", HostLine);
}

bool IpAddr(const CommandCall& call, platform::Window window) {
  if (!call.on) {
    // Clearing happens at once. The worker only rereads the local address before reporting.
    if (call.argument) return RefuseArgument(window, call.word, *call.argument);
    ForceAddress(0);
    return OnWorker(window, "", ForcedAddressLine);
  }
  if (!call.argument) {
    CommandReply(window, ForcedAddressLine());
    return true;
  }
  const std::string name(*call.argument);
  // A dotted address is forced without a lookup. Any other text must be one word of at most
  // kMaxHostName bytes before it is looked up on the worker.
  if (const std::optional<uint32_t> dotted = ParseDottedAddress(name)) {
    ForceAddress(*dotted);
    return OnWorker(window, "", ForcedAddressLine);
  }
  if (!LookableName(name)) return CommandUsage(window, call.word, "address");
  return OnWorker(window, name, ForcedAddressLine);
}

// "*** Resolve '<shown>' -> " and the dotted addresses of `host`, or
// "(hostnotfound)". Looks the name up: a worker's call.
std::string ResolveLine(const std::string& shown, const std::string& host) {
  std::string addresses;
  // A dotted host is shown as given, without asking the name service. Otherwise only an IPv4
  // answer counts: two addresses give two dotted texts joined by ", ", and no answer gives
  // kHostNotFound.
  if (const std::optional<uint32_t> dotted = ParseDottedAddress(host)) {
    addresses = DottedAddress(*dotted);
  } else if (platform::HostAddresses found;
             platform::LookupHost(host.c_str(), found) && found.family == platform::kFamilyIPv4) {
    for (uint32_t address : found.addresses) addresses += (addresses.empty() ? "" : ", ") + DottedAddress(address);
  }
  if (addresses.empty()) addresses = kHostNotFound;
  return "*** Resolve '" + shown + "' -> " + addresses;
}

struct ResolveJob {
  platform::Window window;
  std::vector<PatternHost> hosts;
};

void RunResolveJob(void* argument) {
  std::unique_ptr<ResolveJob> job(static_cast<ResolveJob*>(argument));
  for (const PatternHost& host : job->hosts) {
    // Checked before each lookup, so closing stops the job between names. Lines already written
    // stay.
    if (App().closing.load()) return;
    CommandReply(job->window, ResolveLine(host.item, host.host));
  }
}

bool Resolve(const CommandCall& call, platform::Window window) {
  std::vector<PatternHost> hosts;
  if (call.argument) {
    const std::string name(*call.argument);
    if (!LookableName(name)) return CommandUsage(window, call.word, "name");
    // A single name serves as both the shown item and the host that is looked up.
    hosts.push_back({name, name});
  } else {
    hosts = PatternHosts(App().resolveIP.str());
    // When ResolveIP yields no hosts, the reply is given at once and no worker is started.
    if (hosts.empty()) {
      CommandReply(window, "*** No host patterns in ResolveIP; use /resolve name");
      return true;
    }
  }
  auto* job = new ResolveJob{window, std::move(hosts)};
  if (StartWorker(RunResolveJob, job)) return true;
  delete job;
  CommandReply(window, "*** The names could not be looked up: no worker could start.");
  return false;
}

}  // namespace

void RegisterAddressCommands(CommandTable& table, platform::Window window) {
  // Each lambda captures the window by value, so every reply goes to the window given at
  // registration.
  table.Register("host", [window](const CommandCall& call) { return Host(call, window); });
  table.Register("ipaddr", [window](const CommandCall& call) { return IpAddr(call, window); });
  table.Register("resolve", [window](const CommandCall& call) { return Resolve(call, window); });
}
