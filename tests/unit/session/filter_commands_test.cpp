#include "session/filter_commands.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterCommandsTest, KnowsWhyAndOopsOnly) {
  struct Case {
    const char* line;
    FilterCommand command;
  };
  const Case cases[] = {
      {"/why", FilterCommand::Why},       {"/WHY", FilterCommand::Why},
      {"/why bother", FilterCommand::Why}, {"/oops", FilterCommand::Oops},
      {"/Oops ", FilterCommand::Oops},    {"/whyy", FilterCommand::None},
      {"why", FilterCommand::None},       {"/oops\tx", FilterCommand::None},
      {"/join why", FilterCommand::None}, {"", FilterCommand::None},
      {"/", FilterCommand::None},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterCommandOf(c.line), c.command) << c.line;
}

}  // namespace
