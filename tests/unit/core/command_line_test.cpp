/*
 * Checks the parsing of the program's command line: removing the program name, spotting a leading
 * -updated word, finding the values of -i and -r, and picking the transcript named after the
 * options. A found option comes back as an optional holding its value and the text after it.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace {

// A quoted program name may hold spaces, and the blanks or tab after it are skipped. An
// unterminated quote takes the whole line, which leaves no arguments.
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

// -updated counts only at the very start. The rest handed back has the blanks after the word
// skipped.
TEST(CommandLine, RecognisesTheUpdatedWord) {
  std::string_view rest;
  EXPECT_TRUE(StartsWithUpdated("-updated   -i C:\\a.ini", &rest));
  EXPECT_EQ(rest, "-i C:\\a.ini");
  EXPECT_TRUE(StartsWithUpdated("-updated", &rest));
  EXPECT_EQ(rest, "");
  EXPECT_FALSE(StartsWithUpdated(" -updated"));
  EXPECT_FALSE(StartsWithUpdated("-i x -updated"));
}

// An option is found at the start or after a blank or tab, but not glued to earlier text. The
// after field keeps its leading blank. A quoted value loses its quotes, and an unterminated quote
// takes the rest of the text.
TEST(CommandLine, FindsOptionValues) {
  struct Case {
    const char* args;
    const char* option;
    bool blanks;  // the value may follow blanks (-i)
    bool found;
    const char* value;
    const char* after;
  } cases[] = {
      {"-i C:\\x\\my.INI", "-i", true, true, "C:\\x\\my.INI", ""},
      {"-i   \"C:\\My Files\\a.ini\" chat.cvt", "-i", true, true, "C:\\My Files\\a.ini", " chat.cvt"},
      {"-iC:\\a.ini", "-i", true, true, "C:\\a.ini", ""},
      {"-r\"\" -i C:\\a.ini", "-r", false, true, "", " -i C:\\a.ini"},
      {"-rriched32.dll", "-r", false, true, "riched32.dll", ""},
      {"-r\"C:\\My Dlls\\riched20.dll\" x.cvt", "-r", false, true, "C:\\My Dlls\\riched20.dll", " x.cvt"},
      // -r's value starts right after it: a blank ends it at once.
      {"-r chat.cvt", "-r", false, true, "", " chat.cvt"},
      {"-r", "-r", false, true, "", ""},
      {"x-i C:\\a.ini", "-i", true, false, "", ""},
      {"x -i C:\\a.ini", "-i", true, true, "C:\\a.ini", ""},
      {"x\t-i C:\\a.ini", "-i", true, true, "C:\\a.ini", ""},
      {"-i \"unterminated", "-i", true, true, "unterminated", ""},
      {"", "-i", true, false, "", ""},
  };
  for (const auto& c : cases) {
    auto v = FindOption(c.args, c.option, c.blanks);
    ASSERT_EQ(v.has_value(), c.found) << c.args;
    if (v) {
      EXPECT_EQ(v->value, c.value) << c.args;
      EXPECT_EQ(v->after, c.after) << c.args;
    }
  }
  auto ini = FindIniOption("-r\"\" -i  C:\\a.ini x.cvt");
  ASSERT_TRUE(ini.has_value());
  EXPECT_EQ(ini->value, "C:\\a.ini");
  // The display library's -r is not looked for inside the -i path.
  EXPECT_FALSE(FindRichEditOption("-i \"C:\\my -rfiles\\a.ini\" x.cvt").has_value());
  auto rich = FindRichEditOption("-i \"C:\\my -rfiles\\a.ini\" -rriched32.dll");
  ASSERT_TRUE(rich.has_value());
  EXPECT_EQ(rich->value, "riched32.dll");
}

// -rriched20.dll leaves no transcript because the whole word is -r's value; a bare -r takes an
// empty value, so the next word is the transcript.
TEST(CommandLine, NamesTheTranscriptAfterTheOptions) {
  struct Case {
    const char* args;
    const char* transcript;
  } cases[] = {
      {"chat.cvt", "chat.cvt"},
      {"-i C:\\x.ini  C:\\logs\\chat.cvt", "C:\\logs\\chat.cvt"},
      {"-i C:\\x.ini -r\"\" saved.rtf", "saved.rtf"},
      {"-rriched20.dll", ""},
      {"-r chat.cvt", "chat.cvt"},  // the plain display, and the transcript
      {"-i C:\\x.ini -r C:\\logs\\chat.cvt", "C:\\logs\\chat.cvt"},
      {"\"C:\\My Logs\\chat.cvt\"", "C:\\My Logs\\chat.cvt"},
      {"-i C:\\x.ini", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TranscriptArgument(c.args), c.transcript) << c.args;
}

}  // namespace
