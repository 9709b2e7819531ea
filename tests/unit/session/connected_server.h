#pragma once
// A chat server on 127.0.0.1 that a window is connected to, as the session
// thread connects it: the window's requests (joins, buddy changes, ...) go on
// a real socket and the server keeps what arrived. The connection speaks YCHT
// unless told otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/connect.h"
#include "net/connection_slots.h"
#include "protocol/chat_session.h"
#include "tests/support/tcp_test_server.h"

class ConnectedServer {
 public:
  explicit ConnectedServer(platform::Window window, Protocol protocol = Protocol::Ycht)
      : window_(window), server_([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); }) {
    EXPECT_TRUE(server_.Listening());
    AttachConnectionSlots(window_);
    platform::Socket socket = PlainConnect(window_, "127.0.0.1", server_.Port(), "Chat", false);
    EXPECT_NE(socket, platform::kNoSocket);
    EXPECT_EQ(SetWindowSocket(window_, socket), 1);
    ProgramChatSession().FixProtocol(protocol, false);
  }
  ~ConnectedServer() { Close(); }

  // Closes the window's connection and returns every byte the server got.
  std::string SentAtClose() {
    Close();
    EXPECT_TRUE(server_.WaitServed(1));
    std::vector<std::string> sent = server_.Transcripts();
    return sent.empty() ? std::string() : sent.front();
  }

  // The room texts of the YCHT joins (type 0x11) the window sent, in order.
  std::vector<std::string> YchtJoinsAtClose() {
    const std::string sent = SentAtClose();
    std::vector<std::string> rooms;
    for (size_t at = 0; at + 16 <= sent.size();) {
      const uint32_t type = Number(sent, at + 8), length = Number(sent, at + 12);
      if (sent.compare(at, 4, "YCHT") != 0 || at + 16 + length > sent.size()) break;
      if (type == 0x11) rooms.push_back(sent.substr(at + 16, length));
      at += 16 + length;
    }
    return rooms;
  }

 private:
  static uint32_t Number(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  }
  void Close() {
    if (!closed_) CloseWindowConnection(window_);
    closed_ = true;
  }

  SocketLibraryForTest library_;
  platform::Window window_;
  TestTcpServer server_;
  bool closed_ = false;
};
