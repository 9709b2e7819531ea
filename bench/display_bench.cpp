// 100 000 styled chat lines (a name column, escapes for bold, colours and a
// font, a link and a smiley) written through the line writer into the memory
// display with trimming to 1 000 lines, next to the same text written
// unstyled (no escapes, one style). Each figure is lines per second; the
// summary gives the cost per line of styled text against unstyled.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/heap.h"
#include "bench/rate_reporter.h"
#include "tests/support/memory_display.h"

namespace {

constexpr int kLines = 100000;

struct Line {
  std::string user, styled, plain;
};

const std::vector<Line>& Lines() {
  static const std::vector<Line> lines = [] {
    static const char* const kUsers[] = {"sunny_dee", "captain_nemo2001", "rosebud_77", "techno_tom", "webcam_wendy"};
    const std::string e = "\x1B[";
    std::vector<Line> out;
    out.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
      std::string words = "line " + std::to_string(i) + " " + std::string(10 + (i * 37) % 90, 'a' + i % 26);
      Line line;
      line.user = kUsers[i % 5];
      line.styled = e + "1m" + words + e + "x1m " + e + "3" + std::to_string(i % 10) + "m colour " + e +
                    "fComic Sans MS;12mfont" + e + "xfm see www.example.org :) " + e + "#12ab34mend";
      line.plain = words + " colour font see www.example.org :) end";
      out.push_back(std::move(line));
    }
    return out;
  }();
  return lines;
}

void Setup() {
  static bool ready = [] {
    HeapStartup();
    CreateAppRecord();
    App().options.MaxLines = 1000;
    return true;
  }();
  (void)ready;
}

void Write(benchmark::State& state, bool styled) {
  Setup();
  const auto& lines = Lines();
  for (auto _ : state) {
    state.PauseTiming();
    MemoryDisplay display;
    display.KeepWritten(false);
    state.ResumeTiming();
    for (const Line& line : lines) {
      if (styled)
        ChatPrintLine(display.Window(), ChatLine().Name(line.user, " : ").Add(LineStyle::Chat, line.styled).End());
      else
        ChatPrintLine(display.Window(), LineStyle::Chat, line.plain, true);
    }
    state.PauseTiming();
    if (display.LineCount() > 1000) state.SkipWithError("the display was not trimmed");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK_CAPTURE(Write, unstyled, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, styled, true)->Unit(benchmark::kMillisecond);

// Prints the usual table, then a summary of the rates.
class RatioReporter : public RateReporter {
 public:
  void Summary() const {
    double plain = Rate("Write/unstyled"), styled = Rate("Write/styled");
    if (plain <= 0 || styled <= 0) return;
    std::printf("\n%-24s %14s %16s\n", "memory display", "lines/s", "us per line");
    std::printf("%-24s %14.0f %16.2f\n", "unstyled", plain, 1e6 / plain);
    std::printf("%-24s %14.0f %16.2f\n", "styled", styled, 1e6 / styled);
    std::printf("styled costs %.1fx an unstyled line\n", plain / styled);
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
