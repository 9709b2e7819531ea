#pragma once
// The server probe: how quickly a chat server answers. The fastest-host
// command starts one probe at a time and reads the result when it is done.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct ProbeRequest {
  enum State : int { kRunning = 0, kFailed = 1, kAnswered = 2 };

  std::string host;
  int port = 0;
  std::atomic<int> state{kRunning};
  // The processor's counter (platform::PerfCounter) before the connect and
  // when the answer came; valid once the state is kAnswered.
  uint64_t ticksBefore = 0;
  uint64_t ticksAfter = 0;
};

// The longest the probe waits for the answer.
inline constexpr int kProbeAnswerSeconds = 20;

// Resolves the host, opens a plain socket (never through a proxy), reads the
// counter, connects and sends a 20-byte probe: for ports below 8001 a YMSG
// header of service 0x4C whose session field is "CRVL", answered by a reply of
// exactly 20 bytes whose first 15 bytes are each at least the probe's; for
// other ports a YCHT packet of service 0x71 with the body "help", answered by
// any reply. Reads the counter when the answer came, records the state, shuts
// the socket down both ways and closes it.
void RunServerProbe(ProbeRequest& request);
// Runs RunServerProbe on a worker; false when the worker could not start (the
// state is then kFailed).
bool StartServerProbe(std::shared_ptr<ProbeRequest> request);

// The 20-byte probe for a port (YMSG below 8001, else YCHT).
std::string ServerProbeBytes(int port);
// True when `reply` answers the probe for `port`.
bool ProbeAnswered(int port, const std::string& probe, const std::string& reply);
