#pragma once
// The duplicate and clone-robot test: a ring of the last 24 lines shown, each
// with its arrival tick, the service code of its packet (so the same words as
// room text and as an emote are different lines), its sender and its text
// without markup. A line that one sender repeats within 45 seconds is a
// duplicate; the same text from anyone within 2 seconds is a clone robot's.
// Not locked: its owner serialises the calls.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// [Spam] StripReps bits.
inline constexpr int kRepsDuplicates = 0x1;
inline constexpr int kRepsReports = 0x2;  // cleared in the file at start-up; switches the reports on for the run
inline constexpr int kRepsClones = 0x4;

inline constexpr size_t kLineHistorySize = 24;
inline constexpr uint32_t kDuplicateWindowMs = 45000;
inline constexpr uint32_t kCloneWindowMs = 2000;
// The record's capacities (the terminator counted): longer names and texts are cut.
inline constexpr size_t kHistoryNameSize = 32;
inline constexpr size_t kHistoryTextSize = 2024;

enum class RepeatVerdict {
  Keep,       // the line is new (it is now in the ring)
  Empty,      // no sender or no text: dropped
  Duplicate,  // dropped, and the sender's repeat count should rise
  Clone,      // dropped, and the sender's repeat count should rise
};

struct RepeatResult {
  RepeatVerdict verdict = RepeatVerdict::Keep;
  // With a kept line and the reports on: the reports of the drops since the
  // last kept line, to show before it ("%d %s messages (%d not shown)").
  std::vector<std::string> reports;
};

class RepeatDetector {
 public:
  // `text` may hold markup: escapes and font, alt, fade and colour-name tags
  // are removed before comparing. `now` is the tick in milliseconds (0 counts
  // as 1, since 0 marks an empty record). `reps` are the StripReps bits with
  // the reports bit of this run; 0 keeps every line.
  RepeatResult Check(std::string_view sender, std::string_view text, uint32_t serviceCode, uint32_t now, int reps);

  uint32_t Duplicates() const { return duplicates_; }
  uint32_t Clones() const { return clones_; }

 private:
  struct Record {
    uint32_t arrived = 0;  // 0: empty
    uint32_t serviceCode = 0;
    std::string sender;
    std::string text;
  };
  std::array<Record, kLineHistorySize> ring_;
  size_t next_ = 0;
  uint32_t duplicates_ = 0;
  uint32_t clones_ = 0;
};

// The text of a line as the ring keeps it: at most kHistoryTextSize - 1
// bytes, escapes and font, alt, fade and colour-name tags removed.
std::string RepeatKey(std::string_view text);
