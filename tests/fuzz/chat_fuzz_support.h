#pragma once
// Shared by the chat protocol's fuzz targets: the program state they need
// (heap, application record) made once, a display that swallows text, and a
// chat connection over a memory transport whose events go to the chat client
// of the program's own graph, so that every handler and every line it shows
// is exercised.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app_record.h"
#include "core/display.h"
#include "core/heap.h"
#include "core/settings.h"
#include "protocol/chat_connection.h"
#include "protocol/memory_transport.h"
#include "session/program_graph.h"
#include "tests/support/quiet_surface.h"

// Creates the heap and the application record on first use.
// The settings file is one that cannot exist (a path below /dev/null): what
// the handlers store is dropped, and nothing is written into the folder the
// fuzzer runs in.
inline void StartChatFuzzStateOnce() {
  static bool started =
      HeapStartup() && CreateAppRecord() && SetIniPath(true, "/dev/null/fuzz\\CORVELLE.INI") == 1;
  (void)started;
}

// A display that only counts what it is given (so that every line the
// protocol writes is formatted and handed over).
class CountingDisplay : public Display {
 public:
  CountingDisplay() { AttachDisplay(Window(), this); }
  ~CountingDisplay() override { ForgetDisplay(this); }
  platform::Window Window() const { return const_cast<CountingDisplay*>(this); }
  void Write(const DisplayLine& line) override {
    for (const DisplayRun& run : line.runs) bytes_ += run.text.size();
  }
  int LineCount() override { return 0; }
  void Clear() override {}
  void ScrollToEnd() override {}
  std::string Content(bool) override { return {}; }
  size_t Bytes() const { return bytes_; }

 private:
  size_t bytes_ = 0;
};

// A connection speaking `protocol` over `incoming`.
struct FuzzConnection {
  FuzzConnection(Protocol protocol, bool ymsg10, std::string incoming) : transport(std::move(incoming)) {
    session.FixProtocol(protocol, ymsg10);
  }
  CountingDisplay display;
  MemoryTransport transport;
  ChatSession session;
  QuietSurface surface;
  std::shared_ptr<ProgramGraph> graph = ProgramGraph::Build(surface.For(display.Window()));
  ChatClient& client = graph->client;
  ChatConnection connection{display.Window(), transport, session, client};
};
