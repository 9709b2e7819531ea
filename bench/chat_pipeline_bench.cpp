// The incoming chat pipeline: a recorded stream of 100 000 room-text packets
// read and dispatched into a memory display, in YCHT and in YMSG, next to a
// plain read of the same bytes (the transport copying them out in 2 KB
// pieces; setting up the transport is not timed) and to the reader alone. Each figure is packets per second; the
// summary states each one as a multiple of the plain read's cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/heap.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "protocol/memory_transport.h"
#include "protocol/packet_reader.h"
#include "bench/rate_reporter.h"
#include "tests/support/memory_display.h"

namespace {

constexpr int kPackets = 100000;

std::string BigEndian(uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// The recorded stream: room text from a dozen users, lines of 10 to 150 bytes.
std::string RecordedStream(Protocol protocol) {
  static const char* const kUsers[] = {"sunny_dee", "captain_nemo2001", "rosebud_77", "techno_tom", "webcam_wendy",
                                       "lizzy_lou", "nightowl", "klaus_de", "penguin_pete", "bytebard",
                                       "crowd_anna", "crowd_ben"};
  const std::string sep = "\xC0\x80";
  std::string stream;
  for (int i = 0; i < kPackets; ++i) {
    std::string user = kUsers[i % 12];
    std::string text = "line " + std::to_string(i) + " " + std::string(10 + (i * 37) % 140, 'a' + i % 26);
    if (protocol == Protocol::Ycht) {
      std::string payload = "Chat Central:1" + sep + user + sep + text;
      stream += "YCHT" + BigEndian(0x100, 4) + BigEndian(0x41, 4) + BigEndian(0, 2) +
                BigEndian(static_cast<uint32_t>(payload.size()), 2) + payload;
    } else {
      std::string payload = "104" + sep + "Chat Central:1" + sep + "109" + sep + user + sep + "117" + sep + text + sep +
                            "124" + sep + "1" + sep;
      stream += "YMSG" + std::string("\x09\0\0\0", 4) + BigEndian(static_cast<uint32_t>(payload.size()), 2) +
                BigEndian(168, 2) + BigEndian(1, 4) + "\x01\x02\x03\x04" + payload;
    }
  }
  return stream;
}

struct ProgramState {
  ProgramState() {
    HeapStartup();
    CreateAppRecord();
    App().options.MaxLines = 0;  // every line stays, so the count can be checked
  }
};

void UseProtocol(Protocol protocol) {
  static ProgramState state;
  App().options.Port = protocol == Protocol::Ycht ? 8001 : 5050;
}

const std::string& Stream(Protocol protocol) {
  static const std::string ycht = RecordedStream(Protocol::Ycht);
  static const std::string ymsg = RecordedStream(Protocol::Ymsg);
  return protocol == Protocol::Ycht ? ycht : ymsg;
}

void PlainRead(benchmark::State& state, Protocol protocol) {
  UseProtocol(protocol);
  const std::string& stream = Stream(protocol);
  uint8_t buffer[2048];
  for (auto _ : state) {
    state.PauseTiming();
    MemoryTransport transport(stream);
    state.ResumeTiming();
    size_t total = 0;
    int got;
    while ((got = transport.Receive(buffer, sizeof buffer, "read")) > 0) total += static_cast<size_t>(got);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kPackets);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}

void ReadOnly(benchmark::State& state, Protocol protocol) {
  UseProtocol(protocol);
  MemoryDisplay display;
  ChatSession session;
  ChatPacket packet;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryTransport transport(Stream(protocol));
    ChatConnection connection{display.Window(), transport, session};
    state.ResumeTiming();
    int packets = 0;
    while (ReadPacket(connection, packet)) ++packets;
    if (packets != kPackets) state.SkipWithError("the stream did not read back whole");
  }
  state.SetItemsProcessed(state.iterations() * kPackets);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Stream(protocol).size()));
}

void ReadAndDispatch(benchmark::State& state, Protocol protocol) {
  UseProtocol(protocol);
  MemoryDisplay display;
  display.KeepWritten(false);
  ChatSession session;
  const DispatchTable& table = protocol == Protocol::Ycht ? YchtDispatchTable() : YmsgDispatchTable();
  for (auto _ : state) {
    state.PauseTiming();
    display.Clear();
    MemoryTransport transport(Stream(protocol));
    ChatConnection connection{display.Window(), transport, session};
    state.ResumeTiming();
    RunReceiveLoop(connection, table);
    state.PauseTiming();
    if (display.LineCount() != kPackets) state.SkipWithError("not every line reached the display");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPackets);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Stream(protocol).size()));
}

BENCHMARK_CAPTURE(PlainRead, ycht, Protocol::Ycht)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadOnly, ycht, Protocol::Ycht)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndDispatch, ycht, Protocol::Ycht)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainRead, ymsg, Protocol::Ymsg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadOnly, ymsg, Protocol::Ymsg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndDispatch, ymsg, Protocol::Ymsg)->Unit(benchmark::kMillisecond);

// Prints the usual table, then packets per second and the cost ratio to the
// plain read of each protocol.
class RatioReporter : public RateReporter {
 public:
  void Summary() const {
    std::printf("\n%-28s %16s %14s\n", "chat pipeline", "packets/s", "cost vs read");
    for (const char* protocol : {"ycht", "ymsg"}) {
      double plain = Rate(std::string("PlainRead/") + protocol);
      for (const char* stage : {"PlainRead", "ReadOnly", "ReadAndDispatch"}) {
        double rate = Rate(std::string(stage) + "/" + protocol);
        if (rate <= 0) continue;
        std::printf("%-28s %16.0f %13.1fx\n", (std::string(stage) + "/" + protocol).c_str(), rate,
                    plain > 0 ? plain / rate : 0.0);
      }
    }
  }

};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Summary();
  benchmark::Shutdown();
  return 0;
}
