#include "webcam/viewer/viewer_events.h"

#include <cstdio>
#include <limits>

namespace {

const char* StateText(long code) {
  // Codes not listed here, such as 5 or 7, get "Connection code N".
  switch (code) {
    case 1: return "Not Connected";
    case 2: return "Connecting";
    case 3: return "Disconnecting";
    case 4: return "Waiting for access";
    case 6: return "Receiving Images";
    case 8: return "Remote Paused";
    case 9: return "Waiting for reconnect";
    case 15: return "Max Audience limit";
    default: return nullptr;
  }
}

// 9999-12-31 23:59:59 UTC: the last time with a four-digit year.
constexpr int64_t kLastPictureTime = 253402300799;

}  // namespace

ViewerStateEffect ViewerStateChange(long code) {
  ViewerStateEffect effect;
  if (const char* text = StateText(code)) {
    effect.line = text;
  } else {
    char line[48];
    std::snprintf(line, sizeof line, "Connection code %li", code);
    effect.line = line;
  }
  // Code 1 sets releaseView, code 2 sets pressView, codes 2 and 6 set showPicture, and every other
  // code leaves all three false.
  effect.releaseView = code == 1;
  effect.pressView = code == 2;
  effect.showPicture = code == 2 || code == 6;
  return effect;
}

std::optional<std::string> ViewerErrorLine(long code) {
  if (code == 11) return "Invalid Token";
  if (code == 15) return "They said NO";
  return std::nullopt;
}

std::optional<std::tm> LocalPictureTime(int64_t seconds) {
  // Negative times and times past the last four-digit year are refused.
  if (seconds < 0 || seconds > kLastPictureTime) return std::nullopt;
  // With a 32-bit time_t, times after 2038 are refused here.
  if (seconds > std::numeric_limits<std::time_t>::max()) return std::nullopt;
  const std::time_t time = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&time);  // the program has one thread
  // localtime returns null on failure; the year is checked again because a zone ahead of UTC can
  // move the last second into year 10000.
  if (!local || local->tm_year + 1900 > 9999) return std::nullopt;
  return *local;
}

std::string ImageTimeLine(bool flag, const std::optional<std::tm>& local) {
  // The flag picks a colon or a space after "Image time"; with no time only that label is
  // returned.
  std::string line = flag ? "Image time:" : "Image time ";
  if (!local) return line;
  char time[48];
  std::snprintf(time, sizeof time, "%04i/%02i/%02i %02i:%02i:%02i", local->tm_year + 1900, local->tm_mon + 1,
                local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
  return line + time;
}

ViewerLayout ViewerLayoutForPicture(const ViewerControls& now, int64_t width, int64_t height) {
  const int w = BoundedPictureSide(width);
  const int h = BoundedPictureSide(height);
  ViewerLayout layout;
  ViewerControls& c = layout.controls;
  c = now;
  c.log.right = c.log.left + w;
  c.adult.right = c.adult.left + w;
  c.anonymous.right = c.anonymous.left + w;
  // Example: log top 10 and bottom 100, picture 320x240; the picture spans 105 to 345, a target 20
  // high spans 348 to 368, and a view 25 high spans 371 to 396.
  c.picture = {now.picture.left, now.log.bottom + 5, now.picture.left + w, now.log.bottom + 5 + h};
  auto below = [](const ClientRect& control, int top) {
    return ClientRect{control.left, top, control.right, top + control.Height()};
  };
  c.target = below(now.target, c.picture.bottom + 3);
  c.view = below(now.view, c.target.bottom + 3);
  layout.clientWidth = w + 2 * now.view.left;
  // The bottom margin equals the log's top offset; in the example that gives 396+10 = 406.
  layout.clientHeight = c.view.bottom + now.log.top;
  return layout;
}
