// The replacement list: protection classes, the replace command, and its
// [Replacement] section.
#include "session/replacement_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "platform/files.h"
#include "session/markup_escapes.h"
#include "tests/support/app_fixture.h"

namespace {

TEST(ReplacementProtection, ByTokensInTheName) {
  const struct {
    const char* name;
    Protection expected;
  } rows[] = {
      {"<red>", Protection::WriteProtected},   {"x<b>", Protection::WriteProtected},
      {"%NAME%", Protection::WriteProtected},  {"%name%", Protection::WriteProtected},
      {"%WEBCAM%", Protection::WriteProtected}, {"</X>", Protection::WriteProtected},
      {"<hello>", Protection::ChangeOnly},     {"<HELLO>", Protection::ChangeOnly},
      {"<yah>", Protection::ChangeOnly},       {"my<me>", Protection::ChangeOnly},
      {"<wave>", Protection::Free},            {"brb", Protection::Free},
  };
  for (const auto& row : rows) EXPECT_EQ(ProtectionOf(row.name), row.expected) << row.name;
  EXPECT_EQ(ProtectionText(Protection::Free), "This item may be modified or deleted");
  EXPECT_EQ(ProtectionText(Protection::WriteProtected), "This write protected item may not be changed or deleted.");
  EXPECT_EQ(ProtectionText(Protection::ChangeOnly), "This item may be changed but not deleted.");
}

TEST(ReplacementList, StartsWithTagsThenDefaults) {
  ReplacementList list;
  auto entries = list.Entries();
  ASSERT_EQ(entries.size(), OutgoingTagTable().size() + DefaultReplacements().size());
  EXPECT_EQ(entries.front().name, "<black>");
  EXPECT_EQ(entries.front().value, "\x1B[30m");
  EXPECT_EQ(entries[OutgoingTagTable().size()].name, "<me>");
  EXPECT_EQ(entries.back().name, "<yah>");
  EXPECT_EQ(list.Find("<hello>"), "<i>Hello</i> <user>.");
}

TEST(ReplacementList, ReplaceCommand) {
  ReplacementList list;
  const size_t initial = list.Entries().size();
  EXPECT_FALSE(list.Set("", "x"));
  EXPECT_FALSE(list.Set("same", "same"));
  EXPECT_FALSE(list.Set("<b>", "bold"));        // write-protected
  EXPECT_FALSE(list.Set("a<red>b", "x"));       // contains a tag
  EXPECT_FALSE(list.Set("<hello>", ""));        // a default is not deleted
  EXPECT_TRUE(list.Set("<hello>", "hi there")); // but may change, moving to the end
  EXPECT_EQ(list.Entries().back(), (Replacement{"<hello>", "hi there"}));
  EXPECT_TRUE(list.Set("<wave>", "waves"));
  EXPECT_TRUE(list.Set("<wave>", "waves again"));
  EXPECT_EQ(list.Entries().size(), initial + 1);
  EXPECT_TRUE(list.Set("<wave>", ""));
  EXPECT_FALSE(list.Find("<wave>"));
  EXPECT_FALSE(list.Set("<nothing>", ""));
  // Names and values are cut to their limits.
  EXPECT_TRUE(list.Set(std::string(100, 'n'), std::string(600, 'v')));
  EXPECT_EQ(list.Find(std::string(64, 'n'))->size(), 511u);
}

class ReplacementFileTest : public AppTest {};

TEST_F(ReplacementFileTest, SavedAndLoaded) {
  ReplacementList list;
  list.Set("<wave>", " waves ");  // blanks at both ends survive
  list.Set("brb", "\x01" "be right back");
  list.Set("<hello>", "hi <user>");
  ASSERT_TRUE(list.Save(MainIni()));
  EXPECT_EQ(ReadIniInt("Replacement", "Virgin", 1), 0);
  EXPECT_EQ(ReadIniString("Replacement", "Nam0", ""), "<me>");

  ReplacementList loaded;
  loaded.Load(MainIni());
  EXPECT_EQ(loaded.Entries(), list.Entries());
  EXPECT_EQ(loaded.Find("<wave>"), " waves ");
  EXPECT_EQ(loaded.Find("brb"), "\x01" "be right back");
}

TEST_F(ReplacementFileTest, LoadRules) {
  WriteIni(
      "[Replacement]\r\nVirgin=0x0\r\n"
      "Nam0=<red>\r\nVal0=not red\r\n"      // a tag keeps its escape
      "Nam1=loop\r\nVal1=loop\r\n"          // name equal to value: skipped
      "Nam2=<wave>\r\nVal2=waves\r\n"
      "Nam3=<wave>\r\nVal3=twice\r\n"       // the first one stays
      "Nam5=<late>\r\nVal5=after a gap\r\n");  // reading stops at the gap
  ReplacementList list;
  list.Load(MainIni());
  EXPECT_EQ(list.Find("<red>"), "\x1B[38m");
  EXPECT_FALSE(list.Find("loop"));
  EXPECT_EQ(list.Find("<wave>"), "waves");
  EXPECT_FALSE(list.Find("<late>"));
  EXPECT_EQ(list.Find("<hello>"), "<i>Hello</i> <user>.");  // a missing default comes back

  WriteIni("[Replacement]\r\nVirgin=0x1\r\nNam0=<wave>\r\nVal0=waves\r\n");
  list.Load(MainIni());
  EXPECT_FALSE(list.Find("<wave>"));
  list.Set("<wave>", "x");
  list.Reset();
  EXPECT_FALSE(list.Find("<wave>"));
}

// The list holds kMaxReplacements entries at most: a full list refuses new
// names but still changes and deletes entries, and a file with more pairs is
// read up to the limit, every default still there, and says so.
TEST(ReplacementList, FullListRefusesNewNames) {
  ReplacementList list;
  for (size_t i = list.Entries().size(); i < kMaxReplacements; ++i)
    ASSERT_TRUE(list.Set("<m" + std::to_string(i) + ">", "x"));
  EXPECT_TRUE(list.Full());
  EXPECT_FALSE(list.Set("<one more>", "x"));
  EXPECT_FALSE(list.Find("<one more>"));
  EXPECT_TRUE(list.Set("<hello>", "changed"));  // an existing name may change
  const std::string last = list.Entries()[kMaxReplacements - 2].name;
  EXPECT_TRUE(list.Set(last, ""));
  EXPECT_FALSE(list.Full());
  EXPECT_TRUE(list.Set("<one more>", "x"));
}

// A list filled to its bound is saved and read back whole: the defaults saved
// among its pairs take no room kept for missing ones (the last entries were
// once dropped, with the too-many message, at every start).
TEST_F(ReplacementFileTest, AFullListSavedLoadsWhole) {
  ReplacementList full;
  for (size_t i = full.Entries().size(); i < kMaxReplacements; ++i)
    ASSERT_TRUE(full.Set("<m" + std::to_string(i) + ">", "x"));
  ASSERT_TRUE(full.Save(MainIni()));
  ReplacementList loaded;
  EXPECT_TRUE(loaded.Load(MainIni()));
  EXPECT_EQ(loaded.Entries(), full.Entries());
}

TEST_F(ReplacementFileTest, FileWithMorePairsThanTheLimit) {
  std::string file = "[Replacement]\r\nVirgin=0x0\r\n";
  const size_t pairs = kMaxReplacements + 5;
  for (size_t i = 0; i < pairs; ++i)
    file += "Nam" + std::to_string(i) + "=<p" + std::to_string(i) + ">\r\nVal" + std::to_string(i) + "=v\r\n";
  WriteIni(file);
  ReplacementList list;
  EXPECT_FALSE(list.Load(MainIni()));
  EXPECT_EQ(list.Entries().size(), kMaxReplacements);
  EXPECT_TRUE(list.Find("<p0>"));
  EXPECT_FALSE(list.Find("<p" + std::to_string(pairs - 1) + ">"));
  for (const Replacement& entry : DefaultReplacements()) EXPECT_TRUE(list.Find(entry.name)) << entry.name;
  EXPECT_NE(ReplacementsTooManyText().find(std::to_string(kMaxReplacements)), std::string::npos);

  WriteIni("[Replacement]\r\nVirgin=0x0\r\nNam0=<wave>\r\nVal0=waves\r\n");
  EXPECT_TRUE(list.Load(MainIni()));
}

// An entry is saved whenever it was loaded: a name that merely contains a
// protected token (it can be neither changed nor deleted) keeps its value.
TEST_F(ReplacementFileTest, SavesWhatItLoads) {
  WriteIni(
      "[Replacement]\r\nVirgin=0x0\r\n"
      "Nam0=x<b>\r\nVal0=bold x\r\n"
      "Nam1=%ROOM% here\r\nVal1=the room\r\n"
      "Nam2=<wave>\r\nVal2=waves\r\n");
  ReplacementList list;
  ASSERT_TRUE(list.Load(MainIni()));
  ASSERT_EQ(list.Find("x<b>"), "bold x");
  ASSERT_TRUE(list.Save(MainIni()));
  ReplacementList again;
  again.Load(MainIni());
  EXPECT_EQ(again.Entries(), list.Entries());
  EXPECT_EQ(again.Find("x<b>"), "bold x");
  EXPECT_EQ(again.Find("%ROOM% here"), "the room");
}

// A save that fails at any write leaves the previous list readable, every
// name with its own value; one that succeeds leaves the new list.
TEST_F(ReplacementFileTest, AFailedSaveLeavesThePreviousListReadable) {
  ReplacementList old;
  for (int i = 0; i < 30; ++i) old.Set("<old" + std::to_string(i) + ">", "old value " + std::to_string(i));
  // The new list drops some, changes some and adds some: names move to other numbers.
  ReplacementList changed;
  for (int i = 0; i < 30; ++i) {
    if (i % 3 == 0) continue;
    changed.Set("<old" + std::to_string(i) + ">", i % 3 == 1 ? "changed " + std::to_string(i) : "old value " + std::to_string(i));
  }
  for (int i = 0; i < 12; ++i) changed.Set("<new" + std::to_string(i) + ">", "new value " + std::to_string(i));
  changed.Set("<hello>", "hi");
  for (int failAt = 0;; ++failAt) {
    SCOPED_TRACE("failing at write " + std::to_string(failAt));
    platform::SetFileReplaceCheck(nullptr);
    WriteIni("");
    ASSERT_TRUE(old.Save(MainIni()));
    int writes = 0;
    platform::SetFileReplaceCheck([&](const std::string&) { return writes++ < failAt; });
    const bool saved = changed.Save(MainIni());
    platform::SetFileReplaceCheck(nullptr);
    ReplacementList loaded;
    loaded.Load(MainIni());
    EXPECT_EQ(loaded.Entries(), (saved ? changed : old).Entries());
    if (saved) break;
    ASSERT_LT(failAt, 1000);
  }
}

}  // namespace
