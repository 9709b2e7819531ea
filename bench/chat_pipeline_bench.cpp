// The incoming chat pipeline: a recorded stream of 100 000 room-text packets
// read, dispatched through the real handlers, run through the markup pipeline
// and shown by the chat client in a memory display, in YCHT and in YMSG, next
// to a plain read of the same bytes (the transport copying them out in 2 KB
// pieces; setting up the transport is not timed) and to the reader alone. The
// lines carry the markup of the clients people use: colour and bold escapes,
// font tags, hexadecimal colours, fades, links and smileys. Each figure is
// packets per second; the summary states each one as a multiple of the plain
// read's cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/rate_reporter.h"
#include "core/app_record.h"
#include "core/heap.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "protocol/memory_transport.h"
#include "protocol/packet_reader.h"
#include "session/program_graph.h"
#include "tests/support/chat_wire.h"
#include "tests/support/memory_display.h"
#include "tests/support/quiet_surface.h"

namespace {

constexpr int kPackets = 100000;

// A line's text in the markup of the sender's kind of client.
std::string Styled(int i, const std::string& words) {
  const std::string esc = "\x1B[";
  switch (i % 8) {
    case 0: return esc + "3" + std::to_string(i % 9) + "m" + esc + "1m" + words + esc + "x1m :)";
    case 1: return "<font face=\"Comic Sans MS\" size=\"14\">" + words;
    case 2: return esc + "#c080ffm" + words;
    case 3: return words + " www.example.org/page " + esc + "0m";
    case 4: return "<fade #ff0000,#0000ff>" + words + "</fade>";
    case 5: return "<b>" + words + "</b> ;)";
    case 6: return words + "<font CRVL ~w1~>";
    default: return words;
  }
}

// The recorded stream: room text from a dozen users, lines of 10 to 150 bytes
// plus their markup.
std::string RecordedStream(Protocol protocol) {
  static const char* const kUsers[] = {"sunny_dee", "captain_nemo2001", "rosebud_77", "techno_tom", "webcam_wendy",
                                       "lizzy_lou", "nightowl", "klaus_de", "penguin_pete", "bytebard",
                                       "crowd_anna", "crowd_ben"};
  std::string stream;
  for (int i = 0; i < kPackets; ++i) {
    std::string user = kUsers[i % 12];
    std::string text = Styled(i, "line " + std::to_string(i) + " " + std::string(10 + (i * 37) % 140, 'a' + i % 26));
    if (protocol == Protocol::Ycht) {
      stream += ServerYcht(0x41, 0, YchtFields({"Chat Central:1", user, text}));
    } else {
      stream += ServerYmsg(168, 1, YmsgFields({{"104", "Chat Central:1"}, {"109", user}, {"117", text}, {"124", "1"}}),
                           "\x01\x02\x03\x04");
    }
  }
  return stream;
}

struct ProgramState {
  ProgramState() {
    HeapStartup();
    CreateAppRecord();
  }
};

void UseProtocol(Protocol protocol, ChatSession& session) {
  static ProgramState state;
  session.FixProtocol(protocol, false);
}

// What a connection of the pipeline needs besides its transport: the session
// speaking `protocol`, and the chat client writing into a memory display.
struct Pipeline {
  explicit Pipeline(Protocol protocol) {
    UseProtocol(protocol, session);
    display.KeepWritten(false);  // the display holds what a real one holds
  }
  ChatConnection Over(MemoryTransport& transport) { return {display.Window(), transport, session, client}; }
  MemoryDisplay display;
  ChatSession session;
  QuietSurface surface;
  std::shared_ptr<ProgramGraph> graph = ProgramGraph::Build(surface.For(display.Window()));
  ChatClient& client = graph->client;
};

const std::string& Stream(Protocol protocol) {
  static const std::string ycht = RecordedStream(Protocol::Ycht);
  static const std::string ymsg = RecordedStream(Protocol::Ymsg);
  return protocol == Protocol::Ycht ? ycht : ymsg;
}

void PlainRead(benchmark::State& state, Protocol protocol) {
  ChatSession session;
  UseProtocol(protocol, session);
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
  Pipeline pipeline(protocol);
  ChatPacket packet;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryTransport transport(Stream(protocol));
    ChatConnection connection = pipeline.Over(transport);
    state.ResumeTiming();
    int packets = 0;
    while (ReadPacket(connection, packet)) ++packets;
    if (packets != kPackets) state.SkipWithError("the stream did not read back whole");
  }
  state.SetItemsProcessed(state.iterations() * kPackets);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Stream(protocol).size()));
}

void ReadAndDispatch(benchmark::State& state, Protocol protocol) {
  Pipeline pipeline(protocol);
  MemoryDisplay& display = pipeline.display;
  const DispatchTable& table = protocol == Protocol::Ycht ? YchtDispatchTable() : YmsgDispatchTable();
  for (auto _ : state) {
    state.PauseTiming();
    display.Clear();
    MemoryTransport transport(Stream(protocol));
    ChatConnection connection = pipeline.Over(transport);
    state.ResumeTiming();
    RunReceiveLoop(connection, table);
    // The display keeps the newest lines (trimmed by MaxLines, as in the
    // program); the stream's last line must be among them.
    state.PauseTiming();
    const std::vector<std::string> lines = display.Lines();
    state.ResumeTiming();
    const std::string last = "line " + std::to_string(kPackets - 1) + " ";
    if (lines.empty() || lines.back().find(last) == std::string::npos) {
      state.SkipWithError("the last line did not reach the display");
      break;
    }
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary("chat pipeline", "packets", {"ycht", "ymsg"}, {"PlainRead", "ReadOnly", "ReadAndDispatch"});
  benchmark::Shutdown();
  return 0;
}
