#pragma once
// The user's own away statuses: 0 (available) to 11 (automatically away),
// each with the label the Away menu shows and the text sent to the server.
#include <string>
#include <string_view>

inline constexpr int kAwayAvailable = 0;
inline constexpr int kAwayBusy = 2;
inline constexpr int kAwayCustomMessage = 10;  // sends the custom away message ([Options] AwayMsg)
inline constexpr int kAwayAutomatic = 11;      // set only by the program
inline constexpr int kAwayStatusCount = 12;

// The custom away message: at most this many characters, this when unset.
inline constexpr size_t kAwayMessageLimit = 200;
inline constexpr std::string_view kDefaultAwayMessage = "not available";

// `status` held to 0..11.
int ClampAwayStatus(int status);

// The Away menu's label of a status 0..11, in menu order: "&0  Available" ...
// "&9  Stepped Out", "&?  Custom Message...", "Auto Away".
const char* AwayMenuLabel(int status);

// The text sent for a status 0..11: for 0 to 9 the label without its
// two-character accelerator prefix (so it keeps the two leading blanks,
// "  Busy"), for 10 `awayMessage`, for 11 "Auto Away".
std::string AwayStatusText(int status, std::string_view awayMessage);

// The custom away message as it may be kept: cut at its first line break
// (a settings value holds one line) and to kAwayMessageLimit characters.
std::string AwayMessageToKeep(std::string_view text);
