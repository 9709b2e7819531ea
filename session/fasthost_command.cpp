/*
 * Implements /fasthost. FastHost refuses while a proxy is on, claims the busy flag, builds a
 * FastHostRun (the configured server first, then the built-in hosts) and starts a worker on it.
 * RunFastHost owns the run, probes the hosts one at a time, reports each result to the window, and
 * stores the fastest host as the chat server and in the settings. The busy flag is shared by every
 * call of one registered command. It is cleared when the run ends or when the worker cannot start,
 * so only one run can go at a time.
 */
#include "session/fasthost_command.h"

#include <optional>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "net/server_probe.h"
#include "net/workers.h"
#include "platform/clock.h"
#include "protocol/protocol_mode.h"
#include "session/command_replies.h"

namespace {

// One run: the servers to measure, and the flag that is set while it goes.
struct FastHostRun {
  // The window whose display receives every report of this run.
  platform::Window window;
  std::vector<std::string> hosts;
  // One port for all hosts, read once when the command starts.
  int port;
  std::shared_ptr<std::atomic<bool>> busy;
};

std::string HostAndPort(const std::string& host, int port) { return host + ":" + std::to_string(port); }

// The probe's answer time in milliseconds, or nothing when it did not answer.
std::optional<uint32_t> Measure(const std::string& host, int port) {
  ProbeRequest request;
  request.host = host;
  request.port = port;
  RunServerProbe(request);
  // Every state other than kAnswered counts as no answer.
  if (request.state.load() != ProbeRequest::kAnswered) return std::nullopt;
  // Ticks become milliseconds: a difference of 250000 ticks at 10000000 per second gives 25 ms,
  // with the remainder truncated. A zero frequency gives 0 instead of a division by zero.
  const uint64_t frequency = platform::PerfFrequency();
  if (frequency == 0) return 0;
  return static_cast<uint32_t>((request.ticksAfter - request.ticksBefore) * 1000 / frequency);
}

void RunFastHost(void* argument) {
  // Takes ownership of the run that FastHost allocated, so it is freed on every way out of this
  // function.
  std::unique_ptr<FastHostRun> run(static_cast<FastHostRun*>(argument));
  std::optional<std::string> fastest;
  uint32_t fastestMs = 0;
  for (const std::string& host : run->hosts) {
    // The closing flag is checked before each probe, so shutdown skips the hosts not yet measured.
    if (App().closing.load()) break;
    const std::optional<uint32_t> ms = Measure(host, run->port);
    const std::string where = HostAndPort(host, run->port);
    if (!ms) {
      CommandReply(run->window, "*** " + where + " did not answer");
      continue;
    }
    CommandReply(run->window, "*** " + where + " answered in " + std::to_string(*ms) + " ms");
    // The comparison is strictly less, so on a tie the earlier host wins; the configured server,
    // measured first, keeps its place.
    if (!fastest || *ms < fastestMs) {
      fastest = host;
      fastestMs = *ms;
    }
  }
  // If the program began closing, nothing is saved and no summary is written.
  if (fastest && !App().closing.load()) {
    App().chatServer = *fastest;
    // Both the in-memory server and [Options] Serv and Port are written; the port saved is the one
    // that was measured.
    WriteIniString("Options", "Serv", fastest->c_str());
    WriteIniInt("Options", "Port", run->port);
    CommandReply(run->window, "*** Fastest host: " + HostAndPort(*fastest, run->port) + " (" +
                                  std::to_string(fastestMs) + " ms), used from the next connection");
  } else if (!fastest) {
    CommandReply(run->window, "*** No chat host answered; the server stays as it was");
  }
  // The flag is cleared last, after all replies, so a new run cannot mix its reports with this
  // one's.
  run->busy->store(false);
}

bool FastHost(platform::Window window, const std::shared_ptr<std::atomic<bool>>& busy) {
  // Refused because the probe connects directly and would not measure the proxied route.
  if (App().proxy.HttpOn() || App().proxy.SocksOn()) {
    CommandReply(window, kFastHostProxyRefusal);
    return false;
  }
  // exchange sets the flag and returns its previous value in one step, so two calls at once cannot
  // both start a run.
  if (busy->exchange(true)) {
    CommandReply(window, kFastHostBusy);
    return false;
  }
  // Allocated with new because the worker takes a raw pointer; on success RunFastHost becomes the
  // owner.
  auto* run = new FastHostRun{window, {}, App().options.Port.load(), busy};
  const std::string configured = App().chatServer.str();
  if (!configured.empty()) run->hosts.push_back(configured);
  // A built-in host equal to the configured one is skipped, so that server is measured only once.
  for (std::string& host : BuiltInChatHosts())
    if (host != configured) run->hosts.push_back(std::move(host));
  if (StartWorker(RunFastHost, run)) return true;
  // Without a worker, the run is freed and the flag cleared; otherwise every later /fasthost would
  // be refused as busy.
  delete run;
  busy->store(false);
  CommandReply(window, "*** The chat hosts could not be measured: no worker could start.");
  return false;
}

}  // namespace

void RegisterFastHostCommand(CommandTable& table, platform::Window window) {
  auto busy = std::make_shared<std::atomic<bool>>(false);
  // Each registration makes its own busy flag. The closure copies the window and the shared
  // pointer, so the flag lives as long as the command.
  table.Register("fasthost", [window, busy](const CommandCall&) { return FastHost(window, busy); });
}
