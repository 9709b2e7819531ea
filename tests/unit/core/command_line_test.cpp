#include "core/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, SkipsTheProgramName) {
  struct Case {
    const char* line;
    const char* args;
  } cases[] = {
      {"\"C:\\Program Files\\Corvelle\\Corvelle.exe\"  -i C:\\x.ini", "-i C:\\x.ini"},
      {"Corvelle.exe\t-r \"\"", "-r \"\""},
      {"Corvelle.exe", ""},
      {"\"unterminated", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SkipProgramName(c.line), c.args) << c.line;
}

TEST(CommandLine, RecognisesTheUpdatedWord) {
  std::string_view rest;
  EXPECT_TRUE(StartsWithUpdated("-updated   -i C:\\a.ini", &rest));
  EXPECT_EQ(rest, "-i C:\\a.ini");
  EXPECT_TRUE(StartsWithUpdated("-updated", &rest));
  EXPECT_EQ(rest, "");
  EXPECT_FALSE(StartsWithUpdated(" -updated"));
  EXPECT_FALSE(StartsWithUpdated("-i x -updated"));
}

TEST(CommandLine, FindsOptionValues) {
  struct Case {
    const char* args;
    const char* option;
    bool found;
    const char* value;
    const char* after;
  } cases[] = {
      {"-i C:\\x\\my.INI", "-i", true, "C:\\x\\my.INI", ""},
      {"-i \"C:\\My Files\\a.ini\" chat.cvt", "-i", true, "C:\\My Files\\a.ini", " chat.cvt"},
      {"-r \"\" -i C:\\a.ini", "-r", true, "", " -i C:\\a.ini"},
      {"-rriched32.dll", "-r", true, "riched32.dll", ""},
      {"x-i C:\\a.ini", "-i", false, "", ""},
      {"x -i C:\\a.ini", "-i", true, "C:\\a.ini", ""},
      {"-i \"unterminated", "-i", true, "unterminated", ""},
      {"", "-i", false, "", ""},
  };
  for (const auto& c : cases) {
    auto v = FindOption(c.args, c.option);
    ASSERT_EQ(v.has_value(), c.found) << c.args;
    if (v) {
      EXPECT_EQ(v->value, c.value) << c.args;
      EXPECT_EQ(v->after, c.after) << c.args;
    }
  }
}

TEST(CommandLine, NamesTheTranscriptAfterTheOptions) {
  struct Case {
    const char* args;
    const char* transcript;
  } cases[] = {
      {"chat.cvt", "chat.cvt"},
      {"-i C:\\x.ini  C:\\logs\\chat.cvt", "C:\\logs\\chat.cvt"},
      {"-i C:\\x.ini -r \"\" saved.rtf", "saved.rtf"},
      {"-r riched20.dll", ""},
      {"-i C:\\x.ini", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TranscriptArgument(c.args), c.transcript) << c.args;
}

}  // namespace
