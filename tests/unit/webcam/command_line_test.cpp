// The webcam programs' command lines: what Lumeni and Beamor read from them,
// and what they read from the lines the chat program writes.
#include <gtest/gtest.h>

#include <string>

#include "session/webcam_launch.h"
#include "ui/app_messages.h"
#include "webcam/uploader/uploader_session.h"
#include "webcam/viewer/viewer_session.h"

namespace {

const std::string k120(120, 'x');
const std::string k99(99, 'x');

TEST(ViewerCommandLine, ReadsItsFiveKeys) {
  struct Case {
    std::string line;
    ViewerSession expected;
  } cases[] = {
      {R"(e="22" g="Al" r="Chat Central:1" t="tok" u="me")", {"22", "Al", "Chat Central:1", "tok", "me"}},
      {"u=\"me\"\tg=\"Al\"   e=\"15\"", {"15", "Al", "", "", "me"}},
      {R"(g="" e="22")", {"22", "", "", "", ""}},
      {R"(g="Al" g="Bo")", {"", "Bo", "", "", ""}},  // the last of a repeated key
      {"", {}},
      {"   ", {}},
      // A long value is cut at 99 characters and the next key is still read.
      {"g=\"" + k120 + "\" e=\"22\"", {"22", k99, "", "", ""}},
      {"r=\"" + k99 + "\" u=\"me\"", {"", "", k99, "", "me"}},
      // A token that is not one of the keys ends the parsing there.
      {R"(x="1" g="Al")", {}},
      {R"(g="Al" x="1" e="22")", {"", "Al", "", "", ""}},
      {R"(G="Al" e="22")", {}},          // keys are written exactly
      {R"(g=Al e="22")", {}},            // a value begins with a double quote
      {R"(g ="Al")", {}},
      {R"(gg="Al")", {}},
      {R"(e="22"g="Al")", {"22", "Al", "", "", ""}},  // no blank needed after a value
      {R"(g="Al)", {"", "Al", "", "", ""}},            // a value without its closing quote runs to the end
  };
  for (const Case& c : cases) EXPECT_EQ(ParseViewerCommandLine(c.line), c.expected) << c.line;
}

TEST(UploaderCommandLine, ReadsItsFourKeys) {
  const std::string digits40(40, '7');
  struct Case {
    std::string line;
    UploaderSession expected;
  } cases[] = {
      {R"(y="1234" u="me" t="tok")", {"me", "tok", "", "1234"}},
      {R"(t="tok" r="Linux" u="me")", {"me", "tok", "Linux", ""}},
      {"y=\"" + digits40 + "\" u=\"me\"", {"me", "", "", std::string(31, '7')}},  // y keeps 31 characters
      {"u=\"" + k120 + "\" t=\"tok\"", {k99, "tok", "", ""}},
      {R"(e="22" u="me")", {}},  // the viewer's keys are not Beamor's
      {R"(u="me" g="Al" t="tok")", {"me", "", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseUploaderCommandLine(c.line), c.expected) << c.line;
}

TEST(UploaderCommandLine, ReadsTheMainWindowAsDecimalDigits) {
  struct Case {
    const char* y;
    uint32_t window;
  } cases[] = {
      {"1234", 1234},        {"1234abc", 1234},      {"", 0},         {"abc", 0},
      {"4294967295", 0xFFFFFFFFu},  {"4294967296", 0},  // beyond a handle's 32 bits: no window
      {"0000000000000000000000000000012", 12},      {"99999999999999999999999999999", 0},
      {"-5", 0},             {" 5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(UploaderReportWindow(c.y), c.window) << c.y;
}

// The chat program's lines read back by the programs: every value arrives,
// and a double quote in a name from the service or another user can neither
// end its value early nor add a key.
TEST(WebcamCommandLines, TheChatProgramsLinesReadBackWhole) {
  ViewerLaunch launch;
  launch.allowAdult = true;
  launch.target = "Al\" u=\"mallory";
  launch.room = "Chat \"Central\":1::1600326591";
  launch.token = "tok\"en";
  launch.chatName = "me";
  const ViewerSession viewer = ParseViewerCommandLine(ViewerArguments(launch));
  EXPECT_EQ(viewer, (ViewerSession{"22", "Al u=mallory", "Chat Central:1", "token", "me"}));

  launch.target = "x\" e=\"22";
  launch.allowAdult = false;
  EXPECT_EQ(ParseViewerCommandLine(ViewerArguments(launch)).e, "15");

  const UploaderSession uploader =
      ParseUploaderCommandLine(UploaderArguments(305419896, "me\" t=\"stolen", "tok\"x"));
  EXPECT_EQ(uploader, (UploaderSession{"me t=stolen", "tokx", "", "305419896"}));
  EXPECT_EQ(UploaderReportWindow(uploader.y), 305419896u);

  // A value ending in a backslash keeps its closing quote.
  launch = {true, "Al\\", "Room\\", "tok\\", "me\\"};
  EXPECT_EQ(ParseViewerCommandLine(ViewerArguments(launch)),
            (ViewerSession{"22", "Al\\", "Room\\", "tok\\", "me\\"}));
  EXPECT_EQ(ParseUploaderCommandLine(UploaderArguments(7, "me\\", "tok\\")),
            (UploaderSession{"me\\", "tok\\", "", "7"}));
}

// The chat program finds a running Beamor by the window property Beamor sets.
TEST(WebcamCommandLines, TheChatProgramLooksForThePropertyBeamorSets) {
  for (const char* name : {"me", "", "Al Bo", "x\"y", "\xe9t\xe9"})
    EXPECT_EQ(UploaderWindowProperty(name), UploaderPropertyName(name)) << name;
}

// Beamor's report is the message the chat program's main window takes as the
// webcam state, with the same marker. (The class it checks, "Corvelle:class",
// is the main window's; the in-room uploader test under Wine sees the report
// arrive.)
TEST(WebcamCommandLines, BeamorsReportIsTheChatProgramsWebcamStateMessage) {
  EXPECT_EQ(kUploaderReportMessage, AppMessageNumber(kAppWebcamState));
  EXPECT_EQ(kUploaderReportMarker, kAppMarker);
}

}  // namespace
