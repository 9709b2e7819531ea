/*
 * Turns Lumeni's command line into a ViewerSession and builds the calls the dialog makes into the
 * hosted control: the connect sequence, the stop call and a zoom step taken from where the picture
 * was pressed. The functions keep no state. The dialog passes in the session and its check-box
 * states and sends the returned calls in order.
 */
#include "webcam/viewer/viewer_session.h"

#include <algorithm>

#include "webcam/common/key_values.h"

ViewerSession ParseViewerCommandLine(std::string_view line) {
  ViewerSession session;
  // Each of the five keys fills its own string in the session, which was default-constructed, so a
  // key that is not given stays empty.
  const KeyValueField fields[] = {
      {'e', kViewerValueChars, &session.e}, {'g', kViewerValueChars, &session.g},
      {'r', kViewerValueChars, &session.r}, {'t', kViewerValueChars, &session.t},
      {'u', kViewerValueChars, &session.u},
  };
  ParseKeyValues(line, fields);
  return session;
}

// Only the first character is compared. For example, "10" starts with '1', which is below '2', so
// it gives false, while "2" or "3x" give true.
bool AdultContentAtStart(const ViewerSession& session) { return !session.e.empty() && session.e[0] >= '2'; }

bool CanConnectAsUser(const ViewerSession& session) { return !session.t.empty() && !session.u.empty(); }

// Connecting anonymously blanks only the user (10) and the token (17). The room and the target are
// still sent, and the adult flag picks 22 or 15 for call 12.
std::vector<ControlCall> ViewerConnectCalls(const ViewerSession& session, bool adultContent, bool anonymous) {
  return {
      ControlCall::Number(8, 1),
      ControlCall::Number(12, adultContent ? 22 : 15),
      ControlCall::Text(24, "us"),
      ControlCall::Text(10, anonymous ? std::string() : session.u),
      ControlCall::Text(16, session.r),
      ControlCall::Text(14, session.g),
      ControlCall::Text(17, anonymous ? std::string() : session.t),
      ControlCall::Plain(19),
  };
}

ControlCall ViewerStopCall() { return ControlCall::Plain(20); }

int ZoomChangeAt(int x, int y, int width, int height) {
  // Compared in 64 bits: three times a coordinate may not fit in an int.
  const long long x3 = 3LL * x, y3 = 3LL * y;
  // With a 300 x 300 picture, a press at (50, 90) gives 150 < 300 and 270 < 300, so the zoom steps
  // by -1.
  if (x3 < width && y3 < height && x >= 0 && y >= 0) return -1;
  // A press at (250, 250) gives 750 >= 600 on both axes, so the step is +1. The x < width and y <
  // height tests keep presses beyond the picture at 0.
  if (x3 >= 2LL * width && y3 >= 2LL * height && x < width && y < height) return 1;
  return 0;
}

ControlCall ViewerZoomCall(long current, int change) {
  // A step far outside 0..4 is brought near first, so the sum cannot overflow.
  const long step = std::clamp<long>(current, -16, 16) + change;
  // If current is 4 and change is +1, the step is 5 and is clamped to 4. If current is 1000, it
  // becomes 16 + 1 = 17 and then 4.
  return ControlCall::Number(28, std::clamp<long>(step, kViewerZoomMin, kViewerZoomMax));
}
