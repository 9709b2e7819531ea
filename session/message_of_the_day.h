#pragma once
// The messages of the day: the non-empty lines of "motd.txt" in the
// program's folder, sent one after the other by /motd and by the automatic
// trigger ([Options] MotdKey).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/room_text.h"

inline constexpr char kMotdFileName[] = "motd.txt";
// The most of the file that is read; a longer file's lines beyond it are not.
inline constexpr size_t kMotdFileLimit = 64 * 1024;
// Said when there is no file or no line in it.
inline constexpr char kNoMotdText[] = "*** No message of the day: write its lines in motd.txt beside the program.";

// The lines of a message-of-the-day text: each line (ending in LF, CR LF or
// CR) without its line break, cut at `lineLimit` bytes; lines of blanks only
// are left out. When `whole` is false the text was cut at the read limit and
// its last, unfinished line is left out too.
std::vector<std::string> MotdLines(std::string_view text, size_t lineLimit, bool whole);

// The file and the turn. The file is read afresh each time, so that an edit
// is in force at once; the turn is kept for the program's run. The window's
// thread uses it.
class MessagesOfTheDay {
 public:
  // `folder` holds the file ("" for the current folder).
  explicit MessagesOfTheDay(std::string folder);
  // The next line in turn (after the last comes the first again), or nothing
  // when the file is missing, unreadable or has no line.
  std::optional<std::string> Next();

 private:
  std::string path_;
  size_t turn_ = 0;
};

// Whether a room line sends the next message of the day by itself. Called on
// the chat session thread for every line shown; any thread.
class MotdTrigger {
 public:
  // The gap between two messages the trigger sends.
  static constexpr uint32_t kQuietMs = 60 * 1000;

  // True when `line` fires: `key` is not empty, quiet mode is off, the line
  // is not the user's own, its plain text holds `key` (case ignored, umlauts
  // included)
  // and the trigger has not fired in the last kQuietMs before `nowMs`.
  // Lines within that minute are ignored, so that two programs answering
  // each other cannot flood the room.
  bool Fires(const ShownRoomLine& line, std::string_view key, bool quiet, uint32_t nowMs);

 private:
  std::mutex lock_;
  std::optional<uint32_t> lastMs_;
};
