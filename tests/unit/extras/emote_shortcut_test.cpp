// The ':' shortcut of the typed line over the program's emotes: what the
// route is told and what is sent, through the router the program uses.
#include "extras/emote_shortcut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/blend_set.h"
#include "session/replacement_list.h"
#include "tests/support/app_fixture.h"
#include "tests/unit/extras/emote_test_support.h"

namespace {

// The fixture file holds two emotes, and "ask" uses %ASK%, which CancellingSources always refuses,
// so its expansion fails.
class EmoteShortcutTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir_.Write(kEmoteFileName, "%START%\r\nhug]hugs %N|hugs %N warmly\r\nask]asks %ASK%|x\r\n\r\n");
  }
  // The line is handed over as a typed routed line, with the route's other fields left empty.
  EmoteVerdict Take(const std::string& line) { return shortcut_.Take({line, LineSource::Typed, {}, ""}); }

  RecordingEmoteHost host_;
  ReplacementList replacements_;
  CancellingSources sources_;
  Emotes emotes_{dir_.Path(), host_, MacrosForComposer(replacements_, sources_)};
  std::vector<std::string> sent_;
  bool sendWorks_ = true;
  // The sender records each expanded text next to the original line and returns `sendWorks_`, so a
  // failed send can be simulated.
  EmoteLineShortcut shortcut_{emotes_, [this](std::string_view text, const RoutedLine& line) {
                                sent_.push_back(std::string(text) + " <- " + std::string(line.text));
                                return sendWorks_;
                              }};
};

// Smileys are left to chat as NotEmote, while unknown names are sent as they were typed. Refused
// covers three cases: a line with nothing to send, an expansion that fails (one beep), and a send
// that fails after the text was handed over.
TEST_F(EmoteShortcutTest, TheRouteLearnsWhatBecameOfTheLine) {
  const struct {
    const char* line;
    bool sendWorks;
    EmoteVerdict verdict;
    std::vector<std::string> sent;
    int beeps;
  } rows[] = {
      {":hug bob", true, EmoteVerdict::Done, {"hugs bob warmly <- :hug bob"}, 0},
      {":hug", true, EmoteVerdict::Done, {"hugs everyone <- :hug"}, 0},
      {": waves", true, EmoteVerdict::Done, {"waves <- : waves"}, 0},
      {":nosuch thing", true, EmoteVerdict::Done, {"nosuch thing <- :nosuch thing"}, 0},
      {":)", true, EmoteVerdict::NotEmote, {}, 0},
      {":) hi", true, EmoteVerdict::NotEmote, {}, 0},
      {":", true, EmoteVerdict::Refused, {}, 0},
      {":ask", true, EmoteVerdict::Refused, {}, 1},
      {":hug bob", false, EmoteVerdict::Refused, {"hugs bob warmly <- :hug bob"}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    sent_.clear();
    host_.beeps = 0;
    sendWorks_ = row.sendWorks;
    EXPECT_EQ(Take(row.line), row.verdict);
    EXPECT_EQ(sent_, row.sent);
    EXPECT_EQ(host_.beeps, row.beeps);
  }
}

// An empty sender is refused when the shortcut is built, before any line can be taken.
TEST(EmoteShortcut, TheSenderMustBeGiven) {
  RecordingEmoteHost host;
  Emotes emotes("", host, ReplaceOutgoingTags);
  EXPECT_THROW(EmoteLineShortcut(emotes, EmoteLineSender{}), std::invalid_argument);
}

}  // namespace
