#pragma once
// Beamor's session data, taken from its command line, the calls it makes into
// the hosted uploader control, and its report to the chat program.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "webcam/common/control_call.h"

inline constexpr size_t kUploaderValueChars = 99;
inline constexpr size_t kUploaderWindowChars = 31;

struct UploaderSession {
  std::string u;  // the user's chat name; Beamor ends at once without it
  std::string t;  // the upload token
  std::string r;  // accepted and kept, not used
  std::string y;  // the chat program's main window as an unsigned decimal number
  bool operator==(const UploaderSession&) const = default;
};

// The command line y="..." u="..." t="..." [r="..."] (any order; see
// ParseKeyValues).
UploaderSession ParseUploaderCommandLine(std::string_view line);

// The main window named by `y`: its leading decimal digits; 0 (no window)
// when there are none or they do not fit in 32 bits, the size of a window
// handle's significant part.
uint32_t UploaderReportWindow(std::string_view y);

// The start-up calls, in order: 8 (1), 17 ("us"), 10 (the user), 11 (the
// token), 13 (0).
std::vector<ControlCall> UploaderStartupCalls(const UploaderSession& session);
// "Options" pressed: the control opens its own options.
ControlCall UploaderOptionsCall();

// The control's own buttons that Beamor looks for.
inline constexpr char kBroadcastButton[] = "&Broadcast";
inline constexpr char kOptionsButton[] = "&Options...";

// The report to the chat program: application message 17 (WM_APP + 17) with
// the marker, and 1 when the broadcast started or 0 when Beamor ends. It goes
// only to a window of the chat program's main window class.
inline constexpr unsigned kUploaderReportMessage = 0x8000 + 17;
inline constexpr uint32_t kUploaderReportMarker = 0xDEADD00D;
inline constexpr char kChatMainWindowClass[] = "Corvelle:class";

// The window property that marks a running Beamor for the user: "BeamorUn"
// followed by the user name.
std::string UploaderPropertyName(std::string_view user);
