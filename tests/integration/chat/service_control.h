#pragma once
// A client of the local chat service's control channel (one command line, one
// reply line), for tests that drive the program against the service.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sockets.h"

class ServiceControl {
 public:
  explicit ServiceControl(uint16_t port);
  ~ServiceControl();
  ServiceControl(const ServiceControl&) = delete;
  ServiceControl& operator=(const ServiceControl&) = delete;

  bool Connected() const { return socket_ != platform::kNoSocket; }
  // Sends one command; returns the reply line without its line end ("OK ...",
  // "ERR ..."), or "" when the channel failed.
  std::string Command(const std::string& line);
  // The last record's number ("mark").
  int Mark();
  // The first record matching `conditions` within `ms` milliseconds, as JSON,
  // or "" on a time-out.
  std::string Wait(int ms, const std::string& conditions);
  int Count(const std::string& conditions);

 private:
  platform::Socket socket_ = platform::kNoSocket;
  std::string pending_;
};

// An argument of a control command (percent-encoded).
std::string ControlArg(std::string_view text);
// The text of a string member of a record ("" when missing).
std::string RecordString(const std::string& json, const std::string& key);
// The raw bytes of a record (its "hex" member).
std::string RecordBytes(const std::string& json);
