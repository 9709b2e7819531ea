#include "session/address_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "net/http_presence.h"
#include "net/local_address.h"
#include "net/workers.h"
#include "platform/sockets.h"
#include "session/command_replies.h"

namespace {

constexpr int kKeepHostNum = -2;
constexpr size_t kMaxHostName = 255;  // the longest name the name service takes

std::string ForcedAddressLine() {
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

void ForceAddress(uint32_t address) {
  if (static_cast<uint32_t>(App().options.IpAddr.load()) == address) return;
  App().options.IpAddr = static_cast<int32_t>(address);
  WriteIniInt("Options", "IpAddr", static_cast<int32_t>(address));
}

void RunAddressJob(void* argument) {
  std::unique_ptr<AddressJob> job(static_cast<AddressJob*>(argument));
  if (!job->name.empty()) {
    platform::HostAddresses found;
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
  auto* job = new AddressJob{window, std::move(name), report};
  if (StartWorker(RunAddressJob, job)) return true;
  delete job;
  CommandReply(window, "*** The address could not be read: no worker could start.");
  return false;
}

bool Host(const CommandCall& call, platform::Window window) {
  int hostNum = App().options.HostNum;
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
    if (call.argument) return RefuseArgument(window, call.word, *call.argument);
    ForceAddress(0);
    return OnWorker(window, "", ForcedAddressLine);
  }
  if (!call.argument) {
    CommandReply(window, ForcedAddressLine());
    return true;
  }
  const std::string name(*call.argument);
  if (const std::optional<uint32_t> dotted = ParseDottedAddress(name)) {
    ForceAddress(*dotted);
    return OnWorker(window, "", ForcedAddressLine);
  }
  if (name.size() > kMaxHostName || name.find(' ') != std::string::npos)
    return CommandUsage(window, call.word, "address");
  return OnWorker(window, name, ForcedAddressLine);
}

}  // namespace

void RegisterAddressCommands(CommandTable& table, platform::Window window) {
  table.Register("host", [window](const CommandCall& call) { return Host(call, window); });
  table.Register("ipaddr", [window](const CommandCall& call) { return IpAddr(call, window); });
}
