/*
 * Registers the filter commands in a fresh command table, then drives them through the table's
 * interpreter: an uppercase or tab-separated command still runs, a 'no' prefix is refused with
 * usage text, and a second registration throws.
 */
#include "session/filter_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/unit/session/filters_fixture.h"

namespace {

class FilterCommandsRegistered : public FiltersTest {};

TEST_F(FilterCommandsRegistered, WhyAndOopsAreTheFiltersCommandsInTheTable) {
  CommandTable table;
  int whyShown = 0;
  RegisterFilterCommands(table, *filters_, [&whyShown] { ++whyShown; });
  auto interpret = [&table](std::string_view text) { return table.Interpret({text, LineSource::Typed, {}, ""}); };

  EXPECT_EQ(interpret("/WHY bother").kind, CommandVerdict::Kind::Done);
  EXPECT_EQ(whyShown, 1);
  EXPECT_EQ(interpret("/oops\tnow").kind, CommandVerdict::Kind::Done);
  EXPECT_EQ(notices_.lines, std::vector<std::string>{kNoAutoIgnoreYet});
  EXPECT_EQ(interpret("/nowhy").text, "usage: why\r\n*** The 'no' modifier is not valid with this command.");
  // The refused 'no' form never reached the why callback.
  EXPECT_EQ(whyShown, 1);
  EXPECT_THROW(RegisterFilterCommands(table, *filters_, [] {}), std::logic_error) << "registered once";
}

}  // namespace
