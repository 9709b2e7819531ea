// The chat filters on a busy room: a mixed stream of 20 000 room lines
// (ordinary talk, shouting, floods, repeats, clone robots, lures from
// newcomers, ignored users, a buddy and the user) run through the room-text
// pipeline with ports that let everything through, and with the filters
// wired in as the program wires them; and FilterLine alone on the
// escape-free lines. Each figure is lines per second; the summary states
// the filtered pipeline's cost as a multiple of the unfiltered one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/rate_reporter.h"
#include "platform/clock.h"
#include "session/buddy_list.h"
#include "session/chat_filters.h"
#include "session/room_text.h"
#include "session/user_list.h"
#include "tests/support/filtered_room_text_ports.h"

namespace {

constexpr int kLines = 20000;

struct Line {
  std::string sender;
  std::string text;
};

const std::vector<Line>& Stream() {
  static const std::vector<Line> lines = [] {
    static const char* const kTalk[] = {
        "hello everyone, how is it going tonight?",
        "<font face=\"Arial\" size=\"12\"><b>anyone from texas here</b></font>",
        "\x1b[#ff0000mred text with a <fade #ff0000,#0000ff>fade</fade> in it",
        "LOL THAT IS SO FUNNY LOL THAT IS SO FUNNY",
        "hahahahahahahahahahahahahahahahaha",
        "did you see the game last night, what a finish :) :)",
        "brb, coffee",
        "check my profile for pics http://example.com/x",
        "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
        "I think the new release fixed that bug, at least for me it did",
    };
    std::vector<Line> stream;
    for (int i = 0; i < kLines; ++i) {
      std::string sender = "user" + std::to_string(i % 40);
      if (i % 50 == 0) sender = "pal";
      if (i % 77 == 0) sender = "Me_Myself";
      if (i % 13 == 0) sender = "ignored" + std::to_string(i % 5);
      std::string text = kTalk[i % 10];
      if (i % 3 != 0) text += " #" + std::to_string(i);  // most lines differ; every third may repeat
      stream.push_back({sender, text});
    }
    return stream;
  }();
  return lines;
}

// The filters with a room of 40 users and 5 ignored ones, on a test clock
// that moves 50 ms a line.
struct Room {
  Room() {
    platform::SetTestClock(&clock);
    filters.SetUsers(&users);
    filters.SetBuddies(&buddies);
    filters.SetOwnName("Me_Myself");
    users.SetBuddies(&buddies);
    users.SetScreen(&filters);
    buddies.AddAccountGroup("Friends:pal");
    std::vector<RoomMember> members;
    for (int i = 0; i < 40; ++i) members.push_back({"user" + std::to_string(i), 0});
    users.EnterRoom(members);
    filters.NoteRoomJoined(platform::TickMs());
    for (int i = 0; i < 5; ++i) filters.Ignores().Add("ignored" + std::to_string(i), 0xffffffff);
  }
  ~Room() {
    users.SetScreen(nullptr);
    platform::SetTestClock(nullptr);
  }
  void Tick() { clock.tickMs += 50; }

  platform::TestClock clock{1000000, 1700000000};
  SettingsIgnoreStorage storage;
  BuddyList buddies;
  UserList users;
  ChatFilters filters{storage};
};

void RunPipeline(benchmark::State& state, RoomTextPorts& ports, Room& room) {
  RoomTextSettings settings;
  for (auto _ : state) {
    for (const Line& line : Stream()) {
      room.Tick();
      benchmark::DoNotOptimize(HandleRoomText(IncomingRoomLine{line.sender, line.text}, settings, ports));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void Unfiltered(benchmark::State& state, int) {
  Room room;
  QuietRoomTextPorts ports;
  RunPipeline(state, ports, room);
}

void Filtered(benchmark::State& state, int) {
  Room room;
  FilteredRoomTextPorts ports(room.filters, room.buddies);
  RunPipeline(state, ports, room);
}

void FilterLineAlone(benchmark::State& state, int) {
  Room room;
  for (auto _ : state) {
    for (const Line& line : Stream()) {
      room.Tick();
      benchmark::DoNotOptimize(room.filters.FilterLine(line.sender, line.text));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK_CAPTURE(Unfiltered, room, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, room, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterLineAlone, room, 0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary("room filters", "lines", {"room"}, {"Unfiltered", "Filtered", "FilterLineAlone"});
  benchmark::Shutdown();
  return 0;
}
