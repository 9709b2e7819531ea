#pragma once
// Scripted proxies for the handshake tests: a server that reads each request
// of a conversation and answers it with the bytes given, then echoes (the
// tunnel is open) or waits for the client to go.
#include <string>
#include <vector>

#include "core/app_record.h"
#include "tests/support/tcp_test_server.h"

using namespace std::string_literals;

struct Exchange {
  size_t read;        // bytes of the client's request to read first
  std::string reply;  // then sent back (empty: no answer)
};

inline TestTcpServer::Script Conversation(std::vector<Exchange> steps, bool echoAfter = true) {
  return [steps, echoAfter](TestTcpServer::Peer& peer) {
    for (const Exchange& step : steps) {
      if (peer.Read(step.read).size() < step.read) return;
      if (!step.reply.empty() && !peer.Send(step.reply)) return;
    }
    if (echoAfter)
      peer.Echo();
    else
      peer.WaitForClose();
  };
}

// The two bytes of a port in network order.
inline std::string PortBytes(uint16_t port) { return {static_cast<char>(port >> 8), static_cast<char>(port & 0xFF)}; }

inline void UseSocks(uint16_t port, bool version5) {
  App().proxy.sockEnab = version5 ? 5 : 4;
  App().proxy.sockHost = "127.0.0.1";
  App().proxy.sockPort = port;
}

inline void UseHttpTunnel(uint16_t port) {
  App().proxy.httpEnab = 1;
  App().proxy.httpHost = "127.0.0.1";
  App().proxy.httpPort = port;
}
