/*
 * Tests the settings layer. It covers choosing the main settings file and its companion files,
 * hexadecimal integers and capped strings, and the escaping that lets blanks, quotes and control
 * bytes survive the file. It also covers complemented hidden values, numbered lists guarded by a
 * Virgin key, and section operations. SettingsTest runs on AppTest, whose WriteIni replaces the
 * file contents. The IniPath tests call SetIniPath themselves and end with SetIniPath(false,
 * nullptr), so the bare default name is restored for the next test.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/app_record.h"
#include "core/ini_escape.h"
#include "platform/files.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"

namespace {

using SettingsTest = AppTest;

// A path is accepted (result 1) only if it contains a backslash and ends in ".ini" in any case;
// "C:\\x\\ini" fails because it lacks the dot. Every rejection shows one box and falls back to
// CORVELLE.INI in the Windows directory.
TEST(IniPath, AcceptsOnlyPathsWithABackslashAndAnIniEnding) {
  struct Case {
    const char* given;
    int result;
    bool box;
  } cases[] = {
      {"C:\\x\\my.INI", 1, false},
      {"C:\\x\\my.ini", 1, false},
      {"D:\\Corvelle.Ini", 1, false},
      {"my.ini", 0, true},
      {"C:\\x\\my.cfg", 0, true},
      {"C:\\x\\ini", 0, true},
  };
  // The expected fallback is built the same way: a separator is added only if the directory lacks
  // a trailing one.
  std::string fallback = platform::WindowsDirectory();
  if (fallback.empty() || fallback.back() != '\\') fallback += '\\';
  fallback += "CORVELLE.INI";
  for (const auto& c : cases) {
    // A fresh ScriptedAnswers for each case, so boxes are counted per case.
    ScriptedAnswers answers;
    EXPECT_EQ(SetIniPath(true, c.given), c.result) << c.given;
    EXPECT_EQ(IniPath(), c.result ? std::string(c.given) : fallback) << c.given;
    ASSERT_EQ(answers.Questions().size(), c.box ? 1u : 0u) << c.given;
    if (c.box) {
      EXPECT_EQ(answers.Questions()[0].title, "Corvelle");
      EXPECT_EQ(answers.Questions()[0].text,
                "Ini filename must contain a path specifier '\\'\nand the extension must be '.ini'\n"
                "The default value will be used.");
    }
  }
  SetIniPath(false, nullptr);
  EXPECT_EQ(IniPath(), "CORVELLE.INI");
}

// Passing no path while initialising returns 0 and takes the default without a box, unlike a bad
// path.
TEST(IniPath, NoPathWhileInitialisingTakesTheDefaultSilently) {
  ScriptedAnswers answers;
  EXPECT_EQ(SetIniPath(true, nullptr), 0);
  EXPECT_NE(IniPath().find("CORVELLE.INI"), std::string::npos);
  EXPECT_TRUE(answers.Questions().empty());
  SetIniPath(false, nullptr);
}

// The extension of the last path component is replaced by "_suffix.INI", always in upper case. The
// dot in "a.b" is ignored because it belongs to a directory.
TEST(IniPath, CompanionFilesSitBesideTheMainFile) {
  struct Case {
    const char* path;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"C:\\x\\My.Ini", "buddy", "C:\\x\\My_buddy.INI"},
      {"C:\\CORVELLE.INI", "Ignore", "C:\\CORVELLE_Ignore.INI"},
      {"C:\\a.b\\c.ini", "button", "C:\\a.b\\c_button.INI"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SetIniPath(true, c.path), 1);
    EXPECT_EQ(CompanionIniPath(c.suffix), c.expected);
  }
  SetIniPath(false, nullptr);
  // With no path set, the companion name derives from the bare default name.
  EXPECT_EQ(CompanionIniPath("buddy"), "CORVELLE_buddy.INI");
}

// Values are always read as hexadecimal, with or without 0x. "12" gives 18, leading blanks are
// skipped, and parsing stops at the first non-hex character, so "0x1G" gives 1. A sign is not
// accepted, so "-5" gives 0. "0xFFFFFFC4" wraps as 32 bits: 4294967236 - 4294967296 = -60.
TEST_F(SettingsTest, IntegersAreHexadecimalText) {
  struct Case {
    const char* stored;
    int32_t expected;
  } cases[] = {
      {"12", 18},         {"0X1f", 31},          {"zz", 0},       {"0x3F", 63},
      {"100", 256},       {"  \t0x10", 16},      {"0xFFFFFFC4", -60}, {"-5", 0},
      {"0x1G", 1},        {"", 0},
  };
  for (const auto& c : cases) {
    WriteIni(std::string("[Options]\r\nk=") + c.stored + "\r\n");
    // A present but empty or unparsable value gives 0, not the default; the default is used only
    // for a missing key.
    EXPECT_EQ(ReadIniInt("Options", "k", 99), c.expected) << c.stored;
  }
  EXPECT_EQ(ReadIniInt("Options", "missing", -60), -60);
  ASSERT_TRUE(WriteIniInt("Options", "Zoom", 64));
  ASSERT_TRUE(WriteIniInt("Options", "Neg", -1));
  EXPECT_EQ(ReadIniString("Options", "Zoom", ""), "0x40");
  // Writes use 0x and upper-case hex digits; a negative number is stored as its 32-bit two's
  // complement.
  EXPECT_EQ(ReadIniString("Options", "Neg", ""), "0xFFFFFFFF");
}

// The field's current value serves as the default and is kept when the key is missing.
TEST_F(SettingsTest, ReadOptionUsesAndUpdatesTheField) {
  WriteIni("[Options]\r\nPingMinutes=0x5\r\n");
  int32_t ping = 13, depth = 4;
  ReadOption("PingMinutes", ping);
  ReadOption("Depth", depth);
  EXPECT_EQ(ping, 5);
  EXPECT_EQ(depth, 4);
}

// The capacity counts a terminator: 5 gives 4 characters, and the default is cut the same way (8
// gives "default").
TEST_F(SettingsTest, StringsAreCutToTheCapacity) {
  ASSERT_TRUE(WriteIniString("Options", "Name", "abcdefghij"));
  EXPECT_EQ(ReadIniString("Options", "Name", "", 5), "abcd");
  EXPECT_EQ(ReadIniString("Options", "None", "default text", 8), "default");
}

TEST(IniEscape, EscapesAndUnescapesEveryKindOfByte) {
  struct Case {
    std::string raw;
    std::string escaped;
  } cases[] = {
      {" a\\b\t", "\\ a\\\\b\\t"},
      {"\r\n\f\a\v", "\\r\\n\\f\\a\\v"},
      {"x y", "x y"},
      {std::string("\x01\x7f\xff", 3), "\\001\\177\\377"},
      {"  two", "\\  two"},
      {"end ", "end\\040"},
      {" ", "\\040"},
      {"  ", "\\ \\040"},
      {"\"quoted\"", "\\\"quoted\""},
      {"'single'", "\\'single'"},
      {"in \"the\" middle", "in \"the\" middle"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeIniValue(c.raw), c.escaped);
    EXPECT_EQ(UnescapeIniValue(c.escaped, 1000), c.raw);
  }
}

// An octal escape takes up to three digits and stops at the end of the value, so "\\12" is octal
// 12, which is 10 (0x0a).
TEST(IniEscape, UnescapingStaysInsideTheValue) {
  struct Case {
    std::string escaped;
    size_t max;
    std::string raw;
  } cases[] = {
      {"\\1", 100, "\x01"},           // octal cut short by the end of the value
      {"\\12", 100, "\x0a"},
      {"ab\\", 100, "ab"},            // a lone backslash at the end yields nothing
      {"\\q\\\\", 100, "q\\"},        // any other character yields itself
      {"abcdef", 3, "abc"},           // at most max bytes
      {"\\101\\102\\103", 2, "AB"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeIniValue(c.escaped, c.max), c.raw) << c.escaped;
}

// The file holds the escaped form. In ReadIniEscaped the capacity includes a terminator, so 4
// yields 3 bytes, and this applies to the default too.
TEST_F(SettingsTest, EscapedValuesSurviveTheFile) {
  const std::string value = " a\\b\tc\r\nd";
  ASSERT_TRUE(WriteIniEscaped("Options", "PMMsg", value));
  EXPECT_EQ(ReadIniString("Options", "PMMsg", ""), "\\ a\\\\b\\tc\\r\\nd");
  EXPECT_EQ(ReadIniEscaped("Options", "PMMsg", "x", 513), value);
  EXPECT_EQ(ReadIniEscaped("Options", "PMMsg", "x", 4), " a\\");
  EXPECT_EQ(ReadIniEscaped("Options", "Missing", "default", 4), "def");
}

// The reader trims blanks at both ends and strips a pair of quotes around a
// value: what the escaped form must carry through.
TEST_F(SettingsTest, BlanksAndQuotesAtTheEndsSurviveTheFile) {
  // Each value has a blank or a quote at an end; without escaping, the reader would trim or strip
  // it.
  const std::string values[] = {"ends in a blank ",   "  ",         " ",          "\"quoted\"",
                                "'single quotes'",     "\" both \"", "\"", "tab\t", " x "};
  for (const auto& value : values) {
    ASSERT_TRUE(WriteIniEscaped("Options", "AwayMsg", value));
    EXPECT_EQ(ReadIniEscaped("Options", "AwayMsg", "missing", 513), value) << "[" << value << "]";
  }
}

// Old values written without escaping are returned raw. A value is unescaped only when it contains
// doubled backslashes beyond the very start.
TEST_F(SettingsTest, LegacyEscapedValuesAreUnescapedOnlyWhenTheyLookEscaped) {
  WriteIni("[Options]\r\nOld=C:\\logs\\crvl.txt\r\nNew=C:\\\\logs\\\\crvl.txt\r\nLead=\\\\x\r\n");
  EXPECT_EQ(ReadIniLegacyEscaped("Options", "Old", "", 261), "C:\\logs\\crvl.txt");
  EXPECT_EQ(ReadIniLegacyEscaped("Options", "New", "", 261), "C:\\logs\\crvl.txt");
  // Two backslashes only at the very start do not count.
  EXPECT_EQ(ReadIniLegacyEscaped("Options", "Lead", "", 261), "\\\\x");
  EXPECT_EQ(ReadIniLegacyEscaped("Options", "Missing", "CRVLLOG.TXT", 261), "CRVLLOG.TXT");
}

// The stored text is 66 hex digits: 64 for the 32-byte buffer plus 2 more. Changing the last digit
// makes the read fail and return zeros.
TEST_F(SettingsTest, HiddenValuesAreComplementedAndChecked) {
  char secret[32] = "hunter2";
  ASSERT_TRUE(WriteIniHidden("Options", "Pass", secret, sizeof secret));
  std::string stored = ReadIniString("Options", "Pass", "");
  EXPECT_EQ(stored.size(), 66u);
  EXPECT_EQ(stored.substr(0, 4), "978A") << "'h' complemented is 0x97, 'u' 0x8A";
  EXPECT_EQ(stored.find("hunter2"), std::string::npos);
  char back[32];
  ReadIniHidden("Options", "Pass", back, sizeof back);
  EXPECT_STREQ(back, "hunter2");

  // A damaged value reads as zeros: an empty password.
  stored[stored.size() - 1] = stored.back() == '0' ? '1' : '0';
  WriteIniString("Options", "Pass", stored.c_str());
  std::memset(back, 'x', sizeof back);
  ReadIniHidden("Options", "Pass", back, sizeof back);
  EXPECT_EQ(std::string(back, sizeof back), std::string(32, '\0'));
  std::memset(back, 'x', sizeof back);
  // For a missing key, only the given 16 bytes are zeroed.
  ReadIniHidden("Options", "Missing", back, 16);
  EXPECT_EQ(std::string(back, 16), std::string(16, '\0'));
}

// A missing Virgin key means no list has been saved, so the read returns nullopt. Writing sets
// Virgin=0x0 and the numbered keys Nam0, Val0 and so on.
TEST_F(SettingsTest, NumberedListsFollowTheVirginKey) {
  IniFile ini = MainIni();
  EXPECT_FALSE(ini.ReadNumberedList("Replacement", {"Nam", "Val"}).has_value()) << "missing Virgin means virgin";
  std::vector<std::vector<std::string>> rows = {{"<hi>", "hello"}, {"<bye>", "goodbye"}};
  ASSERT_TRUE(ini.WriteNumberedList("Replacement", {"Nam", "Val"}, rows));
  EXPECT_EQ(ReadIniString("Replacement", "Virgin", ""), "0x0");
  auto read = ini.ReadNumberedList("Replacement", {"Nam", "Val"});
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, rows);

  // Saving a shorter list leaves nothing of the longer one behind.
  ASSERT_TRUE(ini.WriteNumberedList("Replacement", {"Nam", "Val"}, {{"<a>", "b"}}));
  EXPECT_EQ(ini.ReadNumberedList("Replacement", {"Nam", "Val"})->size(), 1u);
  EXPECT_EQ(ReadIniString("Replacement", "Nam1", "gone"), "gone");
}

// Reading stops at the empty Host1, so Host2 is never reached and only one row is returned.
TEST_F(SettingsTest, NumberedListStopsAtTheFirstEmptyItem) {
  WriteIni("[HostsPOP3]\r\nVirgin=0x0\r\nHost0=a\r\nHost1=\r\nHost2=c\r\n");
  auto rows = MainIni().ReadNumberedList("HostsPOP3", {"Host"});
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->size(), 1u);
}

// ReadIniSection returns raw "key=value" lines in file order.
TEST_F(SettingsTest, SectionsCanBeListedReadAndDeleted) {
  WriteIni("[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n");
  EXPECT_EQ(MainIni().SectionNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ReadIniSection("B"), (std::vector<std::string>{"y=2", "z=3"}));
  ASSERT_TRUE(DeleteIniSection("B"));
  EXPECT_EQ(MainIni().SectionNames(), (std::vector<std::string>{"A"}));
}

}  // namespace
