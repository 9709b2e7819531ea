/*
 * Measures how fast a chat server answers. StartServerProbe hands a shared request to a worker,
 * which resolves the host silently, connects and sends the 20-byte probe from ServerProbeBytes.
 * The worker judges the reply with ProbeAnswered and stores the outcome in the request's atomic
 * state. The caller polls that state and reads the two counter values only once it is kAnswered.
 */
#include "net/server_probe.h"

#include "core/app_record.h"
#include "net/resolve.h"
#include "net/transfer.h"
#include "net/workers.h"
#include "platform/clock.h"
#include "platform/sockets.h"

namespace {

// Ports 1..8000 get the YMSG probe and 8001..65535 the YCHT one.
constexpr int kYmsgPortLimit = 8001;
constexpr size_t kProbeBytes = 20;
constexpr size_t kComparedBytes = 15;

void Put32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

bool ProbeConnection(ProbeRequest& request) {
  uint32_t address = 0;
  if (request.port < 1 || request.port > 65535) return false;
  if (!ResolveHost(nullptr, address, request.host.c_str(), nullptr)) return false;
  platform::Socket socket = platform::OpenTcpSocket();
  if (socket == platform::kNoSocket) return false;
  // Read before the connect, so the measured time covers connecting as well as answering.
  request.ticksBefore = platform::PerfCounter();
  bool answered = false;
  if (platform::ConnectSocket(socket, address, static_cast<uint16_t>(request.port))) {
    std::string probe = ServerProbeBytes(request.port);
    if (SendAll(socket, probe.data(), static_cast<int>(probe.size())) &&
        WaitReadable(socket, kProbeAnswerSeconds, false) > 0) {
      char reply[2048];
      int n = RecvSome(socket, reply, sizeof reply);
      if (n > 0 && ProbeAnswered(request.port, probe, std::string(reply, static_cast<size_t>(n)))) {
        request.ticksAfter = platform::PerfCounter();
        answered = true;
      }
    }
  }
  platform::ShutdownSocket(socket, platform::ShutdownHow::Both);
  CloseQuiet(socket);
  return answered;
}

// The worker owns the heap copy of the shared pointer, which keeps the request alive while it runs
// even if the caller drops its own copy; it deletes that copy when done.
void ProbeWorker(void* argument) {
  auto* request = static_cast<std::shared_ptr<ProbeRequest>*>(argument);
  RunServerProbe(**request);
  delete request;
}

}  // namespace

std::string ServerProbeBytes(int port) {
  std::string probe;
  // YMSG is 4 + 1 + 3 + 2 + 1 + 1 + 4 + 4 bytes, and YCHT is 4 bytes plus three 4-byte big-endian
  // fields plus 4; both total 20.
  if (port < kYmsgPortLimit) {
    probe = "YMSG";
    probe += static_cast<char>(App().ymsgVersion10.load() ? 0x0A : 0x09);
    probe += std::string(3, '\0');
    probe += std::string(2, '\0');  // payload length
    probe += '\x00';
    probe += '\x4C';                // service
    probe += std::string(4, '\0');  // status
    probe += "CRVL";                // session
  } else {
    probe = "YCHT";
    Put32(probe, static_cast<uint32_t>(App().options.ProtoByte));
    Put32(probe, 0x71);
    Put32(probe, 4);
    probe += "help";
  }
  return probe;
}

bool ProbeAnswered(int port, const std::string& probe, const std::string& reply) {
  if (port >= kYmsgPortLimit) return !reply.empty();
  if (reply.size() != kProbeBytes || probe.size() < kComparedBytes) return false;
  for (size_t i = 0; i < kComparedBytes; ++i)
    if (static_cast<uint8_t>(probe[i]) > static_cast<uint8_t>(reply[i])) return false;
  return true;
}

void RunServerProbe(ProbeRequest& request) {
  request.state.store(ProbeConnection(request) ? ProbeRequest::kAnswered : ProbeRequest::kFailed);
}

bool StartServerProbe(std::shared_ptr<ProbeRequest> request) {
  auto* argument = new std::shared_ptr<ProbeRequest>(request);
  if (StartWorker(ProbeWorker, argument)) return true;
  // The worker never took the copy, so it is freed here, and the state is set so that a caller
  // polling for the end does not wait on kRunning.
  delete argument;
  request->state.store(ProbeRequest::kFailed);
  return false;
}
