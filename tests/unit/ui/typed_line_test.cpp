// What the main window gives the typed line's route: an event macro's
// command line, the program's line settings, and a double-clicked name.
#include "ui/typed_line.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app_record.h"
#include "tests/support/app_fixture.h"

namespace {

TEST(TypedLine, OnlyALeadingSlashMakesACommand) {
  const struct {
    const char* line;
    bool command;
  } cases[] = {{"/join Linux", true}, {"/", true}, {" /join", false}, {"a/b", false}, {"", false}, {":waves", false}};
  for (const auto& c : cases) EXPECT_EQ(IsCommandLine(c.line), c.command) << c.line;
}

class ProgramLineSettingsTest : public AppTest {};

TEST_F(ProgramLineSettingsTest, ALineSeesTheSettingsAsTheyAreNow) {
  WriteIni("[ColorButtons]\r\nCustom=0xFF8000\r\n");
  bool anonymous = false;
  ProgramLineSettings settings(ReadCustomColour(), [&anonymous] { return anonymous; });
  App().options.Style = 0x3F;
  App().options.Preface = 0;
  App().options.History = 1;
  App().codePage = 1252;
  EXPECT_EQ(settings.Current(), (LineSettings{0x3F, 0xFF8000, false, true, false, 1252}));

  // The menus, the commands and the code page change them; the file is not read again.
  WriteIni("[ColorButtons]\r\nCustom=0x123456\r\n");
  App().options.Style = 0x7F;
  App().options.Preface = 1;
  App().options.History = 0;
  App().codePage = 1251;
  anonymous = true;
  EXPECT_EQ(settings.Current(), (LineSettings{0x7F, 0xFF8000, true, false, true, 1251}));
  settings.SetCustomColour(0x00FF00);
  EXPECT_EQ(settings.Current().customColour, 0x00FF00u);
}

TEST(TypedLine, ADoubleClickedNameIsAppendedAfterOneBlank) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {{"", "sunny_dee"}, {"hi", "hi sunny_dee"}, {"hi ", "hi sunny_dee"}, {"hi\t", "hi\tsunny_dee"}};
  for (const auto& c : cases) EXPECT_EQ(TextWithName(c.text, "sunny_dee"), c.result) << c.text;
}

}  // namespace
