/*
 * Implements a line-based client for the service's control channel: the constructor connects a
 * loopback TCP socket, and Command writes one line and returns one reply line. Mark, Wait and
 * Count are built on Command and read what follows an "OK " prefix. Bytes read past a reply's line
 * end stay in pending_ for the next Command call, so replies are consumed in order. ControlArg
 * percent-encodes command arguments, and RecordString and RecordBytes pull fields out of a reply's
 * JSON text.
 */
#include "tests/integration/chat/service_control.h"

#include <cstdlib>

#include "tests/support/tcp_test_server.h"

ServiceControl::ServiceControl(uint16_t port) {
  socket_ = platform::OpenTcpSocket();
  // A failed connect closes the socket and resets it, so Connected reports false and Command
  // returns "" at once.
  if (socket_ != platform::kNoSocket && !platform::ConnectSocket(socket_, LoopbackAddress(), port)) {
    platform::CloseSocket(socket_);
    socket_ = platform::kNoSocket;
  }
}

ServiceControl::~ServiceControl() {
  if (socket_ != platform::kNoSocket) platform::CloseSocket(socket_);
}

std::string ServiceControl::Command(const std::string& line) {
  if (socket_ == platform::kNoSocket) return {};
  std::string out = line + "\n";
  // SendOnce may write only part of the buffer, so this loops until every byte is sent.
  for (size_t done = 0; done < out.size();) {
    int n = platform::SendOnce(socket_, out.data() + done, static_cast<int>(out.size() - done));
    if (n <= 0) return {};
    done += static_cast<size_t>(n);
  }
  for (;;) {
    // An earlier read may already hold this reply, so the buffer is checked before reading again.
    size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string reply = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return reply;
    }
    char buffer[8192];
    int n = platform::RecvOnce(socket_, buffer, sizeof buffer);
    if (n <= 0) return {};
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

int ServiceControl::Mark() {
  std::string reply = Command("mark");
  // "OK 42" gives 42; any other reply, including "" from a failed channel, gives -1.
  return reply.rfind("OK ", 0) == 0 ? std::atoi(reply.c_str() + 3) : -1;
}

std::string ServiceControl::Wait(int ms, const std::string& conditions) {
  std::string reply = Command("wait " + std::to_string(ms) + " " + conditions);
  return reply.rfind("OK ", 0) == 0 ? reply.substr(3) : std::string();
}

int ServiceControl::Count(const std::string& conditions) {
  std::string reply = Command("count " + conditions);
  return reply.rfind("OK ", 0) == 0 ? std::atoi(reply.c_str() + 3) : -1;
}

std::string ControlArg(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (text.empty()) return "''";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
        c == '-' || c == ':') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // A space (0x20) becomes "%20": high nibble 2, low nibble 0.
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

std::string RecordString(const std::string& json, const std::string& key) {
  // The marker needs exactly one space after the colon, and the value ends at the next quote.
  const std::string marker = "\"" + key + "\": \"";
  size_t start = json.find(marker);
  if (start == std::string::npos) return {};
  start += marker.size();
  size_t end = json.find('"', start);
  return end == std::string::npos ? std::string() : json.substr(start, end - start);
}

std::string RecordBytes(const std::string& json) {
  std::string hex = RecordString(json, "hex");
  std::string bytes;
  // Hex pairs are decoded in order, so "4142" gives "AB"; a trailing odd digit is dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  return bytes;
}
