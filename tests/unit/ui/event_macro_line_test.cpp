// An event macro's command line is handed to the window's thread: posted with
// the line (freed here when the post fails), never sent as room text.
#include "ui/event_macro_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/test_recorder.h"

namespace {

class EventMacroLineTest : public AppTest {
 protected:
  TestRecorder recorder_;
  MemoryDisplay display_;
};

TEST_F(EventMacroLineTest, ACommandLineIsPostedToTheWindowsThread) {
  InterpretEventMacroLine(display_.Window(), "/say hi in Chat Central", true);
  const std::vector<TestRecorder::Post> posts = recorder_.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, display_.Window());
  EXPECT_EQ(posts[0].message, kEventMacroCommandMessage);
  const std::unique_ptr<std::string> line = TakeEventMacroCommand(posts[0].lParam);
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "/say hi in Chat Central");
  EXPECT_EQ(display_.Text(), "") << "nothing is shown in place of the command";
}

TEST_F(EventMacroLineTest, ALineThatCannotBePostedIsFreedAndNothingElseHappens) {
  recorder_.SetPostResult(false);
  InterpretEventMacroLine(display_.Window(), "/ping 5", true);  // AddressSanitizer finds a leaked line
  EXPECT_EQ(recorder_.Posts().size(), 1u);
  EXPECT_EQ(display_.Text(), "");
}

}  // namespace
