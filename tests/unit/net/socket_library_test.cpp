#include "net/socket_library.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_answers.h"

namespace {
class SocketLibrary : public ::testing::Test {
 protected:
  void TearDown() override {
    StartSockets(false);
    SetSocketStartupForTests(nullptr);
  }
  std::vector<std::string> requests_;
  void Answer(bool v22, bool v11) {
    SetSocketStartupForTests([this, v22, v11](int major, int minor) {
      requests_.push_back(std::to_string(major) + "." + std::to_string(minor));
      return major == 2 ? v22 : v11;
    });
  }
};
}  // namespace

TEST_F(SocketLibrary, AsksForTwoPointTwoFirst) {
  ScriptedAnswers answers;
  Answer(true, true);
  EXPECT_TRUE(StartSockets(true));
  EXPECT_TRUE(SocketsStarted());
  EXPECT_EQ(requests_, (std::vector<std::string>{"2.2"}));
  StartSockets(false);
  EXPECT_FALSE(SocketsStarted());
  EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(SocketLibrary, FallsBackToOnePointOne) {
  ScriptedAnswers answers;
  Answer(false, true);
  EXPECT_TRUE(StartSockets(true));
  EXPECT_TRUE(SocketsStarted());
  EXPECT_EQ(requests_, (std::vector<std::string>{"2.2", "1.1"}));
  EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(SocketLibrary, SaysSoWhenBothFailAndLeavesTheBoxToTheStartUp) {
  ScriptedAnswers answers;
  Answer(false, false);
  EXPECT_FALSE(StartSockets(true));
  EXPECT_FALSE(SocketsStarted());
  EXPECT_TRUE(answers.Questions().empty());
  EXPECT_TRUE(StartSockets(false));
}

TEST_F(SocketLibrary, ThePlatformsLibraryStarts) {
  StartSockets(true);
  EXPECT_TRUE(SocketsStarted());
}
