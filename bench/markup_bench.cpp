// The markup of room lines: the cost per line of the incoming pipeline
// (HandleRoomText with ports that do nothing) over a recorded mix of styled
// lines, and of each of its conversions, next to a plain copy of the same
// bytes into a line buffer; the same for hostile lines of 2023 bytes of tags;
// and the composer of outgoing lines. Each figure is lines per second; the
// summary states each one as a multiple of the plain copy's cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/rate_reporter.h"
#include "session/incoming_markup.h"
#include "session/outgoing_line.h"
#include "session/room_text.h"
#include "tests/support/quiet_room_text_ports.h"

namespace {

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// What a busy room sends: plain lines, tags, colours, fonts, fades and the
// client blocks of several clients, 20 to 200 bytes each.
const std::vector<std::string>& StyledLines() {
  static const std::vector<std::string> lines = [] {
    static const char* const kShapes[] = {
        "hey everyone, how is it going tonight %d",
        "<b>lol</b> that was <i>so</i> funny %d :)",
        "<red>red</red> <blue>blue</blue> <#ff8000>orange-ish</#ff8000> and <green>green %d",
        "<font face=\"Comic Sans MS\" size=\"12\">anyone from germany here? %d</font>",
        "<fade #ff0000,#ffff00,#00ff00,#0000ff>a rainbow line that goes on and on %d</fade>",
        "<alt #ff00ff,#00ffff>alternating %d</alt> with a tail",
        "\x1B[1m\x1B[31mstyled by escapes %d\x1B[x1m\x1B[m<font CRVL ~w3,10.0.0.2:8080~>",
        "check <url=http://example.org/page>this page</url> out %d<font ext y>",
        "%d: a longer line of plain chat text that someone typed in one go without any markup at all, "
        "going on for a while so that it fills most of a line in the display window",
    };
    std::vector<std::string> out;
    char line[512];
    for (int i = 0; i < 900; ++i) {
      std::snprintf(line, sizeof line, kShapes[i % std::size(kShapes)], i);
      out.emplace_back(line);
    }
    return out;
  }();
  return lines;
}

// The worst a sender can put into one line.
const std::vector<std::string>& HostileLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out = {
        Repeat("<b>", 674),
        Repeat("<", 600) + Repeat("b>", 600),
        Repeat("<<i", 300) + Repeat(">b>", 300),
        Repeat("<fade #ff0000,#00ff00>", 90) + "text</fade>",
        Repeat("<#ff00ff>", 224),
        Repeat("<font face=\"Arial\" size=\"10\">", 70),
        Repeat("\x1B[", 1000),
        Repeat(" corvelle", 224),
        Repeat("<url=a>b</url>", 140),
    };
    for (std::string& line : out) line.resize(std::min(line.size(), kIncomingTextLimit));
    return out;
  }();
  return lines;
}

class CountingPorts : public QuietRoomTextPorts {
 public:
  void NoteActivity(std::string_view, const ClientIdentity& identity, Origin) override {
    benchmark::DoNotOptimize(identity.value);
  }
  void Show(const ShownRoomLine& line) override { bytes += line.text.size(); }
  size_t bytes = 0;
};

void Lines(benchmark::State& state, const std::vector<std::string>& lines) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

// The floor: each line copied into a line buffer, as the pipeline does first.
void PlainCopy(benchmark::State& state, const std::vector<std::string>* lines) {
  char buffer[kIncomingTextLimit + 1];
  for (auto _ : state) {
    for (const std::string& line : *lines) {
      size_t length = std::min(line.size(), kIncomingTextLimit);
      std::memcpy(buffer, line.data(), length);
      buffer[length] = 0;
      benchmark::DoNotOptimize(buffer);
    }
  }
  Lines(state, *lines);
}

void WholePipeline(benchmark::State& state, const std::vector<std::string>* lines) {
  CountingPorts ports;
  RoomTextSettings settings;
  for (auto _ : state) {
    for (const std::string& line : *lines) HandleRoomText({"sunny_dee", line}, settings, ports);
  }
  benchmark::DoNotOptimize(ports.bytes);
  Lines(state, *lines);
}

// One conversion over every line, in a fresh copy each time.
template <typename Convert>
void Step(benchmark::State& state, const std::vector<std::string>& lines, Convert convert) {
  char buffer[kIncomingTextLimit + 1];
  for (auto _ : state) {
    for (const std::string& line : lines) {
      size_t length = std::min(line.size(), kIncomingTextLimit);
      std::memcpy(buffer, line.data(), length);
      buffer[length] = 0;
      convert(buffer, sizeof buffer);
      benchmark::DoNotOptimize(buffer);
    }
  }
  Lines(state, lines);
}

void ConvertTags(benchmark::State& state, const std::vector<std::string>* lines) {
  Step(state, *lines, [](char* text, size_t capacity) { ConvertIncomingTags(text, capacity, kDefaultStyle); });
}
void RenderFade(benchmark::State& state, const std::vector<std::string>* lines) {
  Step(state, *lines, [](char* text, size_t capacity) { RenderIncomingFade(text, capacity, 4); });
}
void ConvertFonts(benchmark::State& state, const std::vector<std::string>* lines) {
  Step(state, *lines, [](char* text, size_t) { ConvertFontTags(text); });
}
void StripAll(benchmark::State& state, const std::vector<std::string>* lines) {
  Step(state, *lines, [](char* text, size_t) {
    StripMarkup(text, kMarkupAll);
    StripEscapes(text, true);
  });
}
void Identify(benchmark::State& state, const std::vector<std::string>* lines) {
  for (auto _ : state) {
    for (const std::string& line : *lines) {
      std::string_view text = line;
      benchmark::DoNotOptimize(IdentifyClient(SplitIdentification(text, std::nullopt)).value);
    }
  }
  Lines(state, *lines);
}

void Compose(benchmark::State& state) {
  ComposeContext context;
  context.bold = true;
  context.colourIndex = 5;
  context.fontTag = "<font face=\"Arial\" size=\"10\">";
  const std::string input = "<b>hello</b> <red>everyone</red>, how is it going tonight?";
  for (auto _ : state) benchmark::DoNotOptimize(ComposeOutgoingLine(input, LineKind::Speak, kComposeExpandMacros, context));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  using Stage = void (*)(benchmark::State&, const std::vector<std::string>*);
  const std::pair<const char*, Stage> stages[] = {
      {"PlainCopy", PlainCopy},       {"WholePipeline", WholePipeline}, {"ConvertTags", ConvertTags},
      {"RenderFade", RenderFade},     {"ConvertFonts", ConvertFonts},   {"StripAll", StripAll},
      {"Identify", Identify},
  };
  const std::pair<const char*, const std::vector<std::string>*> sets[] = {{"styled", &StyledLines()},
                                                                          {"hostile", &HostileLines()}};
  std::vector<std::string> stageNames;
  for (const auto& [stage, run] : stages) {
    stageNames.push_back(stage);
    for (const auto& [set, lines] : sets)
      benchmark::RegisterBenchmark((std::string(stage) + "/" + set).c_str(), run, lines);
  }
  benchmark::RegisterBenchmark("Compose", Compose);

  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary("markup", "line", {"styled", "hostile"}, stageNames);
  if (double rate = reporter.Rate("Compose"); rate > 0)
    std::printf("%-28s %14.0f %12.3f\n", "Compose", rate, 1e6 / rate);
  benchmark::Shutdown();
  return 0;
}
