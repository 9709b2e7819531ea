/*
 * Checks how the LaySeq layout option is resolved from the [Options] section and written back. A
 * stored value that is a valid pane order is kept, and any other stored value falls back to the
 * default 22737 (octal 54321). Without LaySeq, the value comes from LayNum. It also checks the
 * clamps on input point size and line spacing.
 */
#include "ui/layout_settings.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "core/settings.h"
#include "tests/support/app_fixture.h"
#include "ui/pane_layout.h"

namespace {

using LayoutSettings = AppTest;

TEST_F(LayoutSettings, TheStoredOrderOrItsReplacement) {
  struct Case {
    const char* file;
    int32_t used;
    const char* written;  // the LaySeq line afterwards
  } cases[] = {
      {"", 22737, "LaySeq=0x58D1"},
      {"LaySeq=0x0\r\n", 22737, "LaySeq=0x58D1"},
      {"LaySeq=0x1869F\r\n", 22737, "LaySeq=0x58D1"},            // 99999
      {"LaySeq=0x5AD1\r\n", 22737, "LaySeq=0x58D1"},             // octal 55321: a pane twice
      {"LaySeq=0x58CA\r\n", 054312, "LaySeq=0x58CA"},            // kept as stored
      {"LayNum=0x6\r\n", 054312, "LaySeq=0x58CA"},               // LayNum 6 when LaySeq is missing
      {"LayNum=0x63\r\n", 22737, "LaySeq=0x58D1"},               // LayNum 99
      {"LayNum=0x6\r\nLaySeq=0x58D1\r\n", 22737, "LaySeq=0x58D1"},  // LaySeq wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteIni(std::string("[Options]\r\n") + c.file);
    // The resolved value is returned, kept in App().options and saved as hex, so a bad stored
    // value or one derived from LayNum is replaced in the file.
    EXPECT_EQ(ResolveLaySeqSetting(), c.used);
    EXPECT_EQ(App().options.LaySeq, c.used);
    EXPECT_NE(ReadIniFile().find(c.written), std::string::npos) << ReadIniFile();
  }
}

TEST(LayoutSettingValues, AreKeptInTheirRanges) {
  EXPECT_EQ(InputPointSize(0), 10);
  EXPECT_EQ(InputPointSize(4), 8);
  EXPECT_EQ(InputPointSize(12), 12);
  EXPECT_EQ(InputPointSize(40), 24);
  EXPECT_EQ(LineSpaceSetting(-1), 0);
  EXPECT_EQ(LineSpaceSetting(5), 5);
  EXPECT_EQ(LineSpaceSetting(17), 16);
}

}  // namespace
