#pragma once
// Lumeni's session data, taken from its command line, and the calls it makes
// into the hosted viewer control with it.
#include <string>
#include <string_view>
#include <vector>

#include "webcam/common/control_call.h"

// Characters kept of each command-line value.
inline constexpr size_t kViewerValueChars = 99;
// The target name edit holds at most this many characters.
inline constexpr int kViewerTargetChars = 32;

struct ViewerSession {
  std::string e;  // audience rating: a first character of "2" or higher allows adult content
  std::string g;  // the chat name of the webcam's owner
  std::string r;  // the room
  std::string t;  // the webcam service's session token
  std::string u;  // the user's own chat name
  bool operator==(const ViewerSession&) const = default;
};

// The command line e="..." g="..." r="..." t="..." u="..." (any order; see
// ParseKeyValues). Keys not given stay empty.
ViewerSession ParseViewerCommandLine(std::string_view line);

// "Adult Content" is checked at start.
bool AdultContentAtStart(const ViewerSession& session);
// "Connect Anonymously" is enabled (and may be cleared) only with a token and
// a user name; without them it is checked and disabled.
bool CanConnectAsUser(const ViewerSession& session);

// The calls of a connect, in order: 8 (1), 12 (22 or 15), 24 ("us"), 10 (the
// user, or "" anonymously), 16 (the room), 14 (the target), 17 (the token, or
// "" anonymously), 19 (start).
std::vector<ControlCall> ViewerConnectCalls(const ViewerSession& session, bool adultContent, bool anonymous);
// Stops the viewer: "View" released, the dialog closed, the program ending.
ControlCall ViewerStopCall();

// The zoom: position 27 reads the current step, position 28 sets a new one.
inline constexpr int kViewerZoomReadPosition = 27;
inline constexpr int kViewerZoomMin = 0;
inline constexpr int kViewerZoomMax = 4;
// A press at (x, y) in a picture of `width` x `height`: -1 in its top-left
// third, +1 in its bottom-right third, else 0.
int ZoomChangeAt(int x, int y, int width, int height);
// The call that sets the step after `current` (as the control reported it)
// changed by `change`, kept within 0..4.
ControlCall ViewerZoomCall(long current, int change);
