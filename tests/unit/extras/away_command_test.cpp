/*
 * Checks AwayCommandFor, which turns an /away line (on true) or a /noaway line (on false), with
 * its optional argument and the anonymous flag, into a status to set or none, plus a refusal text.
 * A leading number is read, values above 11 are held to 11, and text or a negative number gives 0.
 */
#include "extras/away_command.h"

#include <gtest/gtest.h>

namespace {

TEST(AwayCommand, ArgumentsAndTheNoForm) {
  struct Case {
    bool on;
    std::optional<std::string_view> argument;
    bool anonymous;
    std::optional<int> status;
    const char* refusal;
  } cases[] = {
      {true, std::nullopt, false, 0, ""},
      {true, "", false, 0, ""},
      {true, "2", false, 2, ""},
      {true, "7 minutes", false, 7, ""},
      {true, "11", false, 11, ""},
      {true, "12", false, 11, ""},
      {true, "99999999999999999999", false, 11, ""},
      {true, "4294967298", false, 11, ""},  // not wrapped round to 2
      {true, "-3", false, 0, ""},
      {true, "busy", false, 0, ""},
      {false, std::nullopt, false, 0, ""},
      {false, "3", false, std::nullopt, "usage: away\r\n*** The 'away' cmd does not accept '3' as an argument."},
      {true, "2", true, std::nullopt, ""},
      {false, std::nullopt, true, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.on ? "/away " : "/noaway ") << c.argument.value_or("(none)")
                                    << (c.anonymous ? " anonymous" : ""));
    // In anonymous mode no status comes back and the refusal is empty, so the command is silently
    // ignored.
    const AwayCommandVerdict verdict = AwayCommandFor(c.on, c.argument, c.anonymous);
    EXPECT_EQ(verdict.status, c.status);
    EXPECT_EQ(verdict.refusal, c.refusal);
  }
}

}  // namespace
