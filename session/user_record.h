#pragma once
// The record the room's user list keeps for each user, and the bits of it that
// other parts of the program test.
#include <cstdint>
#include <string_view>

// User names are at most this long; longer names are refused everywhere.
inline constexpr size_t kMaxUserName = 32;
// A name a list takes: 1 to 32 bytes, none of them a control byte (0-31), so
// that it can be drawn, compared and written back to a file line intact.
bool IsListableName(std::string_view name);

// markFlags
inline constexpr uint32_t kMarkHighlight = 4;  // temporary friend
inline constexpr uint32_t kMarkStrikeout = 8;  // temporary ignore

// clientBits. The client values of the markup's IdentifyClient (bits 24-31
// and the "~w" digit with bit 28) are the same bits under their own names.
inline constexpr uint32_t kBitWebServer = 0x1;       // ~w digit: the HTTP server is on
inline constexpr uint32_t kBitWebcamPicture = 0x2;   // ~w digit: it has a webcam picture
inline constexpr uint32_t kBitFileShare = 0x4;       // ~w digit: it lists a shared folder
inline constexpr uint32_t kBitServerPassword = 0x8;  // ~w digit: it asks for a password
inline constexpr uint32_t kBitReachable = 0x10;      // the tag carried a usable address and port
inline constexpr uint32_t kBitQtChat = 1u << 24;
inline constexpr uint32_t kBitLoopyChat = 1u << 25;
inline constexpr uint32_t kBitUnspecified = 1u << 26;
inline constexpr uint32_t kBitYahooWebcam = 1u << 27;
inline constexpr uint32_t kBitCorvelle = 1u << 28;
inline constexpr uint32_t kBitYChat = 1u << 29;
inline constexpr uint32_t kBitCheeta = 1u << 30;
inline constexpr uint32_t kBitOther = 1u << 31;
inline constexpr uint32_t kBitMarkers = 0xFF000000;  // bits 24-31

// Arrival flags of AddUser.
inline constexpr unsigned kArriveTimeKnown = 1;
inline constexpr unsigned kArriveBuddy = 2;
inline constexpr unsigned kArriveAppears = 4;  // say "appears" rather than "arrives"
inline constexpr unsigned kArriveNoScreen = 8; // skip the ignore and illegal-name checks
inline constexpr unsigned kArriveWebcam = 16;
inline constexpr unsigned kArriveInitial = 64; // member of the room's initial list

// Away states: 0 here, 1-9 the standard ones, 10 custom, 11 automatic.
inline constexpr uint8_t kAwayCustom = 10;
inline constexpr uint8_t kAwayAuto = 11;

struct UserRecord {
  uint32_t arrivedAt = 0;         // tick when the row was created
  uint32_t lastActiveAt = 0;      // tick of the last text or status; 0 = never
  uint32_t onlineShownSince = 0;  // arrivedAt when the arrival time is known, else 0
  uint32_t markFlags = 0;         // kMarkHighlight, kMarkStrikeout
  uint32_t webcamUser = 0;        // 1 when the user arrived as a webcam user
  uint32_t clientBits = 0;        // see the kBit* bits
  uint32_t spamCount = 0;         // repeated lines counted by the repeat test
  uint32_t filteredCount = 0;     // lines of the user that were filtered
  uint32_t address = 0;           // IPv4 address of the user's own-client tag, network order
  uint16_t port = 0;              // port announced with it
  uint8_t awayState = 0;
  bool operator==(const UserRecord&) const = default;
};
