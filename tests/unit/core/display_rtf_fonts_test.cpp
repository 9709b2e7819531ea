// The font table of the rich text a display takes: fonts of the ANSI
// character set are named with the character set of the code page in force,
// so the reader shows the bytes as that code page's characters.
#include "core/display_rtf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DisplayRun FontRun(const char* face, uint8_t charset, const char* text) {
  DisplayRun run;
  run.format.SetFace(face);
  run.format.charset = charset;
  run.text = text;
  return run;
}

TEST(DisplayRtfFonts, AnsiFontsTakeTheCharsetOfTheCodePage) {
  const struct {
    unsigned codePage;
    int charset;
  } cases[] = {
      {1250, 238}, {1251, 204}, {1252, 0},  {1253, 161}, {1254, 162}, {1255, 177}, {1256, 178}, {1257, 186},
      {1258, 163}, {874, 222},  {932, 128}, {936, 134},  {949, 129},  {950, 136},
      {437, 0},    // no character set of its own
      {65001, 0},
  };
  for (const auto& c : cases) {
    std::string rtf = RunsToRtf({FontRun("Arial", 0, "\xE0\xE1\xE2"), FontRun("Wingdings", 2, "J"),
                                 FontRun("Tahoma", 161, "x")},
                                c.codePage);
    std::string cp = std::to_string(c.codePage);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg" + cp + "\\deff0{\\fonttbl", 0), 0u) << cp << ": " << rtf;
    EXPECT_NE(rtf.find("{\\f0\\fnil\\fprq0\\fcharset" + std::to_string(c.charset) + " Arial;}"), std::string::npos)
        << cp << ": " << rtf;
    EXPECT_NE(rtf.find("{\\f1\\fnil\\fprq0\\fcharset2 Wingdings;}"), std::string::npos) << cp << ": symbol font kept";
    EXPECT_NE(rtf.find("{\\f2\\fnil\\fprq0\\fcharset161 Tahoma;}"), std::string::npos) << cp << ": own charset kept";
    EXPECT_NE(rtf.find("\\'e0\\'e1\\'e2"), std::string::npos) << cp << ": the bytes as they are";
  }
  // Without a code page the fonts keep what their formats say.
  std::string rtf = RunsToRtf({FontRun("Arial", 0, "a")});
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fprq0\\fcharset0 Arial;}", 0), 0u) << rtf;
}

}  // namespace
