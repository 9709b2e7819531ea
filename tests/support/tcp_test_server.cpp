/*
 * A loopback TCP server for tests: one background thread accepts connections one at a time and
 * runs the script on each through a Peer. It records what the client sent and counts each
 * connection as accepted before the script runs and as served after it. A stopping flag is shared
 * with every Peer, so reads return a time-out soon after the server starts shutting down.
 * UnusedPort keeps each port it hands out bound in a shared map. A server built later on that port
 * takes the port back before it listens.
 */
#include "tests/support/tcp_test_server.h"

#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Waits are cut into slices of at most this many milliseconds, so the stopping flag is checked at
// least this often.
constexpr int kSliceMs = 50;
// Kept apart from 0 (end of stream) and -1 (error) so callers can tell a timed-out wait from a
// closed connection.
constexpr int kTimedOut = -2;

using Clock = std::chrono::steady_clock;

// Clamps to 0 once the deadline has passed, so callers never pass a negative wait.
int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

uint32_t LoopbackAddress() {
  const unsigned char bytes[4] = {127, 0, 0, 1};
  uint32_t address;
  // Copying the bytes in this order gives network order on any host, whatever its endianness.
  std::memcpy(&address, bytes, 4);
  return address;
}

// Ports handed out by UnusedPort, each held by a bound socket that does not
// listen: a connection to the port is refused, and no test running beside this
// one can be handed the same port for its own server in the meantime.
namespace {
std::mutex heldPortsLock;
std::map<uint16_t, platform::Socket> heldPorts;
}  // namespace

uint16_t UnusedPort() {
  platform::Socket s = platform::OpenTcpSocket();
  // Binding to port 0 lets the system choose a free port. If the bind fails, 0 is returned and
  // nothing is held.
  if (!platform::BindSocket(s, LoopbackAddress(), 0)) {
    platform::CloseSocket(s);
    return 0;
  }
  const uint16_t port = platform::SocketLocalPort(s);
  std::lock_guard<std::mutex> lock(heldPortsLock);
  heldPorts[port] = s;
  return port;
}

namespace {
// A test that later serves on a port it had from UnusedPort gets it back here.
void ReleaseHeldPort(uint16_t port) {
  std::lock_guard<std::mutex> lock(heldPortsLock);
  auto held = heldPorts.find(port);
  // A port that was never handed out (or was already released) is left alone.
  if (held == heldPorts.end()) return;
  platform::CloseSocket(held->second);
  heldPorts.erase(held);
}
}  // namespace

SocketLibraryForTest::SocketLibraryForTest() { platform::SocketsStartup(2, 2); }
SocketLibraryForTest::~SocketLibraryForTest() { platform::SocketsCleanup(); }

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is checked at least once, so a condition that already holds returns true even
  // with a zero timeout.
  while (!condition()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// ---- Peer -------------------------------------------------------------------

TestTcpServer::Peer::Peer(platform::Socket socket, const std::atomic<bool>& stopping)
    : socket_(socket), stopping_(stopping) {}

TestTcpServer::Peer::~Peer() { Close(); }

int TestTcpServer::Peer::ReadSome(char* buffer, size_t count, int timeoutMs) {
  // A Peer that was closed reports an error without waiting.
  if (socket_ == platform::kNoSocket) return -1;
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (stopping_.load()) return kTimedOut;
    // A timeout of 120 ms waits in slices of 50, 50 and then 20 ms, checking the stopping flag
    // before each slice.
    int ready = platform::WaitSocketReadable(socket_, std::min(kSliceMs, MsLeft(end)));
    if (ready < 0) return -1;
    if (ready > 0) break;
    if (MsLeft(end) == 0) return kTimedOut;
  }
  int n = platform::RecvOnce(socket_, buffer, static_cast<int>(count));
  // Only received bytes go into the transcript. An end of stream or an error leaves it as it was.
  if (n > 0) received_.append(buffer, static_cast<size_t>(n));
  return n;
}

std::string TestTcpServer::Peer::Read(size_t count, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out;
  char buffer[4096];
  while (out.size() < count) {
    // One deadline covers all the reads, and each read asks only for what is still missing, so the
    // result never holds more than `count` bytes.
    int n = ReadSome(buffer, std::min(sizeof buffer, count - out.size()), MsLeft(end));
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

std::string TestTcpServer::Peer::ReadUntil(std::string_view marker, size_t limit, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out;
  char c;
  while (out.size() < limit) {
    // Reading one byte at a time never takes bytes past the marker. Those bytes stay in the socket
    // for the next read. The returned text includes the marker.
    if (ReadSome(&c, 1, MsLeft(end)) <= 0) break;
    out += c;
    if (out.size() >= marker.size() && out.compare(out.size() - marker.size(), marker.size(), marker) == 0) break;
  }
  return out;
}

std::string TestTcpServer::Peer::ReadUntilClosed(size_t limit, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out;
  char buffer[4096];
  while (out.size() < limit) {
    int n = ReadSome(buffer, std::min(sizeof buffer, limit - out.size()), MsLeft(end));
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

bool TestTcpServer::Peer::Send(std::string_view bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // SendOnce may send only part of the bytes, so the loop carries on from where it stopped.
    // Empty input returns true without sending.
    int n = platform::SendOnce(socket_, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool TestTcpServer::Peer::WaitForClose(int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[4096];
  for (;;) {
    // Data that arrives meanwhile is thrown away here, but ReadSome still adds it to the
    // transcript.
    int n = ReadSome(buffer, sizeof buffer, MsLeft(end));
    if (n == 0 || n == -1) return true;  // the end of the stream, or a reset
    // A stopping server also ends up here, because ReadSome then reports a time-out.
    if (n == kTimedOut) return false;
  }
}

// Safe to call again after it ran: once the handle is kNoSocket, nothing more is closed.
void TestTcpServer::Peer::Close() {
  if (socket_ == platform::kNoSocket) return;
  platform::CloseSocket(socket_);
  socket_ = platform::kNoSocket;
}

void TestTcpServer::Peer::Echo() {
  char buffer[4096];
  for (;;) {
    // Each read gets a fresh kWaitMs. The echo ends on end of stream, error, time-out or a failed
    // send.
    int n = ReadSome(buffer, sizeof buffer, kWaitMs);
    if (n <= 0 || !Send(std::string_view(buffer, static_cast<size_t>(n)))) return;
  }
}

// ---- Server -----------------------------------------------------------------

TestTcpServer::TestTcpServer(Script script, uint16_t port) : script_(std::move(script)) {
  // The held socket must be closed first, or listening on the same port would fail.
  if (port != 0) ReleaseHeldPort(port);
  listener_ = platform::OpenTcpSocket();
  if (listener_ == platform::kNoSocket) return;
  if (!platform::ListenSocket(listener_, LoopbackAddress(), port, 16)) {
    platform::CloseSocket(listener_);
    listener_ = platform::kNoSocket;
    return;
  }
  // Read back from the socket so that a requested port of 0 reports the port the system chose.
  port_ = platform::SocketLocalPort(listener_);
  // Started last, because Run uses listener_ and port_, which are set above.
  thread_ = std::thread([this] { Run(); });
}

TestTcpServer::~TestTcpServer() {
  // Setting the flag first makes Run and any running script's reads return within one slice.
  // Joining before closing the listener keeps Run from using a closed socket.
  stopping_.store(true);
  if (thread_.joinable()) thread_.join();
  if (listener_ != platform::kNoSocket) platform::CloseSocket(listener_);
}

void TestTcpServer::Run() {
  while (!stopping_.load()) {
    int ready = platform::WaitSocketReadable(listener_, kSliceMs);
    // A time-out or a wait error simply retries until stopping is set.
    if (ready <= 0) continue;
    platform::Socket client = platform::AcceptSocket(listener_);
    if (client == platform::kNoSocket) continue;
    accepted_.fetch_add(1);
    {
      // The Peer is destroyed at the end of this block, closing the client socket before served_
      // grows. So WaitServed returning true means the connection is closed and its transcript is
      // stored.
      Peer peer(client, stopping_);
      if (script_) script_(peer);
      std::lock_guard<std::mutex> lock(lock_);
      // Copied before the Peer goes away, because Received() refers to the Peer's own string.
      transcripts_.push_back(peer.Received());
    }
    served_.fetch_add(1);
  }
}

bool TestTcpServer::WaitServed(int count, int timeoutMs) const {
  return WaitUntil([&] { return served_.load() >= count; }, timeoutMs);
}

std::vector<std::string> TestTcpServer::Transcripts() const {
  std::lock_guard<std::mutex> lock(lock_);
  return transcripts_;
}

TestTcpServer::Script TestTcpServer::EchoScript() {
  return [](Peer& peer) { peer.Echo(); };
}
