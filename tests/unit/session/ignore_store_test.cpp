/*
 * Tests the ignore store, which saves an ignore list of name/expiry entries and loads it back. A
 * list stays as numbered keys in the settings file's Ignore section until a save puts it in a
 * companion file, and `external=1` then points loads there. Each test writes with `SaveIgnoreList`
 * or straight into the files, reads back with `LoadIgnoreList` or `ParseIgnoreFile`, and checks
 * the files or the names. `FailingStorage` kills a save at a chosen write, so the tests can check
 * what a load still finds after a save that stopped partway.
 */
#include "session/ignore_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_format.h"
#include "platform/files.h"
#include "tests/support/app_fixture.h"

namespace {

// Load time for most tests: entries from `Numbered` expire 1000 seconds after it, so they survive
// a load at this time.
constexpr uint32_t kNow = 1700000000;

// The program's storage, failing every write from the `failAt`-th on (0
// based; negative: never), as a save killed at that point would.
class FailingStorage : public SettingsIgnoreStorage {
 public:
  int failAt = -1;
  // Counts only the writes checked while `failAt` is set, because `Allowed` stops at `failAt < 0`
  // before it increments.
  int writes = 0;
  // When the write is not allowed, the base write is never called, so the file stays exactly as
  // the earlier writes left it.
  bool WriteSection(const std::vector<platform::IniEntry>& entries) override {
    return Allowed() && SettingsIgnoreStorage::WriteSection(entries);
  }
  bool WriteExternal(std::string_view content) override {
    return Allowed() && SettingsIgnoreStorage::WriteExternal(content);
  }

 private:
  // For example, `failAt` = 2 lets writes 0 and 1 through and fails write 2 and every write after
  // it. `failAt` = 0 fails the very first write.
  bool Allowed() { return failAt < 0 || writes++ < failAt; }
};

// Gives names prefix0 up to prefix(count-1), in that order, all with the same expiry.
std::vector<IgnoreEntry> Numbered(const std::string& prefix, int count, uint32_t expiry = kNow + 1000) {
  std::vector<IgnoreEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back(IgnoreEntry{prefix + std::to_string(i), expiry});
  return entries;
}

// Keeps the list's order, so tests can compare both the order and the contents.
std::vector<std::string> Names(const IgnoreList& list) {
  std::vector<std::string> names;
  for (const IgnoreEntry& entry : list.Entries()) names.push_back(entry.name);
  return names;
}

class IgnoreStoreTest : public AppTest {
 protected:
  // Saves `entries` as a fresh list would be saved.
  void Store(const std::vector<IgnoreEntry>& entries) {
    IgnoreList list;
    for (const IgnoreEntry& entry : entries) list.Add(entry.name, entry.expiry);
    FailingStorage storage;
    // A fresh list built by `Add` has changes, so anything other than Saved here is a failed save.
    ASSERT_EQ(SaveIgnoreList(storage, list), IgnoreSave::Saved);
  }
  // Writes the settings-file form of `entries` in one go (a quicker Store).
  void StoreInSettings(const std::vector<IgnoreEntry>& entries) {
    // Writes the layout that `SaveIgnoreList` uses for a small list: CRLF lines, `external=0`,
    // then keys 0, 1, 2 and so on with no gaps.
    std::string content = "[Ignore]\r\nexternal=0\r\n";
    for (size_t at = 0; at < entries.size(); ++at)
      content += std::to_string(at) + "=" + FormatIgnoreEntry(entries[at]) + "\r\n";
    WriteIni(content);
  }
  std::vector<std::string> Loaded(uint32_t now = kNow) {
    IgnoreList list;
    FailingStorage storage;
    LoadIgnoreList(storage, list, now);
    // Loading must not mark the list as changed, even when it drops expired or junk entries, or
    // the next save would write for no reason.
    EXPECT_FALSE(list.Changed());
    return Names(list);
  }
  std::string ExternalFile() const { return CompanionIniPath("Ignore"); }
  IniFile ini() const { return IniFile(Ini()); }
};

// In the settings file, each value is the name, a comma and the expiry as 0x plus eight lowercase
// hex digits.
TEST_F(IgnoreStoreTest, SmallListsLiveInTheSettingsFile) {
  Store({{"alice", 0x7f000001}, {"Bob", 0xfffffffe}});
  EXPECT_EQ(ini().ReadString("Ignore", "0", ""), "alice,0x7f000001");
  EXPECT_EQ(ini().ReadString("Ignore", "1", ""), "Bob,0xfffffffe");
  EXPECT_EQ(ini().ReadString("Ignore", "external", ""), "0");
  EXPECT_FALSE(platform::FileExists(ExternalFile()));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"alice", "Bob"}));
}

// A list of 100 entries stays in the settings file, and a list of 101 moves to the external file.
TEST_F(IgnoreStoreTest, TheHundredAndFirstMovesTheListOut) {
  Store(Numbered("user", 100));
  EXPECT_EQ(ini().ReadString("Ignore", "99", ""), FormatString("user99,0x%08x", kNow + 1000));
  Store(Numbered("user", 101));
  // After the move, the Ignore section keeps no numbered keys, only the `external` flag.
  EXPECT_EQ(ini().KeyNames("Ignore"), std::vector<std::string>{"external"});
  EXPECT_EQ(ini().ReadString("Ignore", "external", ""), "1");
  std::string expected = "[Ignore]\r\n";
  for (int i = 0; i < 101; ++i) expected += FormatString("%d=user%d,0x%08x\r\n", i, i, kNow + 1000);
  expected += "\r\n";
  // The external file uses the same section header and key=value lines, and ends with an empty
  // CRLF line.
  EXPECT_EQ(platform::ReadWholeFile(ExternalFile()).value_or(""), expected);
  EXPECT_EQ(Loaded().size(), 101u);
  // Once external, a small list stays in the file.
  Store(Numbered("few", 2));
  // A later save of a 2-entry list goes to the external file and replaces its whole contents, not
  // just the first keys.
  EXPECT_EQ(ParseIgnoreFile(*platform::ReadWholeFile(ExternalFile()), kNow).size(), 2u);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"few0", "few1"}));
}

// Keys 0 to 8 are read and the missing key 9 ends the section, so `after_gap` is never loaded.
// Five of the nine entries survive.
TEST_F(IgnoreStoreTest, LoadingDropsExpiredAndJunkEntries) {
  WriteIni("[Ignore]\r\n0=gone,0x6553f100\r\n1=kept,0x6553f101\r\n2=nocomma\r\n3=,0xffffffff\r\n"
           "4=a,b,0xffffffff\r\n5=" + std::string(33, 'x') + ",0xffffffff\r\n6=bad\x01name,0xffffffff\r\n"
           "7=huge,0x1ffffffff\r\n8=padded, 0X000000006553f101\r\n10=after_gap,0xffffffff\r\n");
  IgnoreList list;
  FailingStorage storage;
  // At this time, "gone" expires exactly now and is dropped, while "kept" expires one second later
  // and stays. An expiry equal to now counts as past.
  LoadIgnoreList(storage, list, 0x6553f100);
  std::vector<IgnoreEntry> entries = list.Entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0], (IgnoreEntry{"kept", 0x6553f101}));
  // A value with no comma is all name, and its expiry is the load time plus 2592000 seconds (30
  // days).
  EXPECT_EQ(entries[1], (IgnoreEntry{"nocomma", 0x6553f100 + 2592000}));
  // The name runs up to the last comma, so it can contain commas itself.
  EXPECT_EQ(entries[2], (IgnoreEntry{"a,b", 0xffffffff}));
  EXPECT_EQ(entries[3], (IgnoreEntry{"huge", 0xffffffff})) << "a number beyond 32 bits never wraps into the past";
  EXPECT_EQ(entries[4], (IgnoreEntry{"padded", 0x6553f101})) << "leading zeros are not digits too many";
}

// Unlike the settings section, this reader does not stop at gaps or check the keys. Any line with
// an equals sign after the header is an entry, and a file cut mid-line keeps what it can.
TEST_F(IgnoreStoreTest, ExternalFileReaderSkipsJunkAndSurvivesCuts) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> names;
  };
  // For "cut after the name", the "1=bo" left by the cut reads as a name with no comma, so it is
  // kept with the default expiry. For "junk bytes between entries", the key "\xfe" is not a
  // number, yet its entry "b" is read.
  const Case cases[] = {
      {"whole", "[Ignore]\r\n0=a,0xffffffff\r\n1=b,0xffffffff\r\n\r\n", {"a", "b"}},
      {"LF only", "[Ignore]\n0=a,0xffffffff\n1=b,0xffffffff\n", {"a", "b"}},
      {"cut in the expiry", "[Ignore]\r\n0=a,0xffffffff\r\n1=b,0x00", {"a"}},
      {"cut after the name", "[Ignore]\r\n0=a,0xffffffff\r\n1=bo", {"a", "bo"}},
      {"cut after the equals sign", "[Ignore]\r\n0=a,0xffffffff\r\n1=", {"a"}},
      {"line without equals is skipped", "[Ignore]\r\n0=a,0xffffffff\r\njunk\r\n2=c,0xffffffff\r\n", {"a", "c"}},
      {"empty lines and bare equals are skipped", "[Ignore]\r\n\r\n1=\r\n=\r\n\n2=c,0xffffffff\r\n", {"c"}},
      {"junk bytes between entries", "[Ignore]\n\x01\xff\x7f\n0=a,0x00000000ffffffff\n\xfe=b,0x1ffffffff\n", {"a", "b"}},
      {"no header", "0=a,0xffffffff\r\n", {}},
      {"wrong header", "[Buddy]\r\n0=a,0xffffffff\r\n", {}},
      {"empty", "", {}},
      {"binary junk", "[Ignore]\r\n0=\x01\x02,0x1\r\n1=ok,0xffffffff\r\n", {"ok"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const IgnoreEntry& entry : ParseIgnoreFile(c.content, kNow)) names.push_back(entry.name);
    EXPECT_EQ(names, c.names) << c.what;
  }
}

// A missing external file loads as an empty list and is not an error. The next save creates the
// file again.
TEST_F(IgnoreStoreTest, MissingExternalFileGivesAnEmptyListAndIsWrittenAgain) {
  WriteIni("[Ignore]\r\nexternal=1\r\n");
  EXPECT_TRUE(Loaded().empty());
  Store({{"back", kNow + 10}});
  EXPECT_TRUE(platform::FileExists(ExternalFile()));
  EXPECT_EQ(Loaded(), std::vector<std::string>{"back"});
}

// An external file that is there but cannot be read whole is reported, so
// that the list read from it is never saved over it.
TEST_F(IgnoreStoreTest, AnExternalFileThatCannotBeReadIsReported) {
  struct Case {
    const char* what;
    std::string content;
    IgnoreLoad load;
  };
  // Anything other than a file with the Ignore header, read completely, is reported. For example,
  // a header plus `kIgnoreFileLimit` more bytes goes past what the reader takes.
  const Case cases[] = {
      {"good", "[Ignore]\r\n0=a,0xffffffff\r\n\r\n", IgnoreLoad::Loaded},
      {"no header", "0=a,0xffffffff\r\n", IgnoreLoad::ExternalUnreadable},
      {"cut to nothing", "", IgnoreLoad::ExternalUnreadable},
      {"longer than the reader takes", "[Ignore]\r\n" + std::string(kIgnoreFileLimit, 'x'),
       IgnoreLoad::ExternalUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni("[Ignore]\r\nexternal=1\r\n");
    ASSERT_TRUE(platform::WriteFileAtomic(ExternalFile(), c.content));
    IgnoreList list;
    FailingStorage storage;
    EXPECT_EQ(LoadIgnoreList(storage, list, kNow), c.load);
  }
  // This checks a missing file separately from an unreadable one: with no file at all, the load
  // returns Loaded.
  platform::RemoveFile(ExternalFile());
  IgnoreList list;
  FailingStorage storage;
  EXPECT_EQ(LoadIgnoreList(storage, list, kNow), IgnoreLoad::Loaded) << "a missing file is an empty list";
}

// The first save finds no change and returns Unchanged without writing, because with `failAt` 0
// any write would have failed it.
TEST_F(IgnoreStoreTest, UnchangedListsAreNotWritten) {
  IgnoreList list;
  FailingStorage storage;
  storage.failAt = 0;
  EXPECT_EQ(SaveIgnoreList(storage, list), IgnoreSave::Unchanged);
  list.Add("x", kNow + 5);
  // After a failed save the list stays marked as changed, so a later save tries again.
  EXPECT_EQ(SaveIgnoreList(storage, list), IgnoreSave::Failed);
  EXPECT_TRUE(list.Changed());
}

// A save killed at any write leaves every entry of the previous list that is
// still wanted readable, in each form and in the move to the external file.
TEST_F(IgnoreStoreTest, AFailedSaveLeavesThePreviousListReadable) {
  // The cases cover shrinking and growing inside the settings file, moving into the external file,
  // and changing a list already in the external file.
  struct Case {
    const char* what;
    int before;
    int after;  // entries of the new list: the old ones but the first, then new ones
  };
  const Case cases[] = {
      {"settings file, shrinking", 10, 5},
      {"settings file, growing", 5, 20},
      {"into the external file", 60, 120},
      {"inside the external file", 150, 140},
  };
  for (const Case& c : cases) {
    // Each pass fails the save one write later than the pass before. The loop ends with the first
    // save that succeeds, so every write of that save is tried as the point of failure.
    for (int failAt = 0;; ++failAt) {
      SCOPED_TRACE(std::string(c.what) + " failing at write " + std::to_string(failAt));
      platform::RemoveFile(ExternalFile());
      std::vector<IgnoreEntry> old = Numbered("old", c.before);
      // Lists below `kExternalIgnoreSize` are written straight into the settings file. Larger ones
      // start from an empty settings file and are saved through the store, which puts them in the
      // external file.
      if (old.size() < kExternalIgnoreSize) {
        StoreInSettings(old);
      } else {
        WriteIni("");
        Store(old);
      }
      IgnoreList list;
      // For example, before 10 and after 5 gives old1 to old5. Before 5 and after 20 gives old1 to
      // old4, then new0 to new15.
      for (size_t i = 1; i < old.size() && static_cast<int>(list.Size()) < c.after; ++i)
        list.Add(old[i].name, old[i].expiry);
      for (int i = 0; static_cast<int>(list.Size()) < c.after; ++i) list.Add("new" + std::to_string(i), kNow + 99);
      FailingStorage storage;
      storage.failAt = failAt;
      IgnoreSave saved = SaveIgnoreList(storage, list);
      std::vector<std::string> loaded = Loaded();
      // old0 is skipped because it is not in the new list, so losing it is allowed.
      for (size_t i = 1; i < old.size(); ++i) {
        if (list.Contains(old[i].name)) {
          EXPECT_NE(std::find(loaded.begin(), loaded.end(), old[i].name), loaded.end()) << old[i].name;
        }
      }
      // Once the save succeeds, a load gives exactly the new list, in its order.
      if (saved == IgnoreSave::Saved) {
        EXPECT_EQ(loaded, Names(list));
        break;
      }
      // Stops the test if saves keep failing, so the loop cannot run forever.
      ASSERT_LT(failAt, 1000);
    }
  }
}

// The store writes no name that a list cannot hold, whoever hands it one.
TEST(IgnoreFileForm, LeavesOutNamesThatWouldBreakTheFile) {
  // The formatter drops names with a line break, a tab, or 33 characters, and numbers the entries
  // that remain from 0 with no gaps.
  const std::vector<IgnoreEntry> entries = {
      {"a\r\n[Options]", 5}, {"ok", 0xffffffff}, {std::string(33, 'x'), 5}, {"tab\tname", 5}, {"also", 1}};
  // The formatter keeps "also" even though its expiry of 1 is long past, and pads that expiry to
  // 0x00000001.
  EXPECT_EQ(FormatIgnoreFile(entries), "[Ignore]\r\n0=ok,0xffffffff\r\n1=also,0x00000001\r\n\r\n");
}

// `ExpiryAfterDays` adds days × 86400 to now and clamps the result into the unsigned 32-bit range.
TEST(IgnoreExpiry, NeverWrapsIntoThePast) {
  struct Case {
    int64_t now;
    int64_t days;
    uint32_t expiry;
  };
  // For example, 9999 days gives 1700000000 + 863913600 = 2563913600, which is still below 2^32.
  // Negative days count as 0, and a negative now counts as 0, so -100 plus 1 day gives 86400.
  const Case cases[] = {
      {kNow, 0, kNow},
      {kNow, 1, kNow + 86400},
      {kNow, 9999, kNow + 9999u * 86400u},  // past 2038: beyond a signed 32-bit time
      {kNow, 40000, 0xffffffff},
      {kNow, 1LL << 40, 0xffffffff},
      {kNow, -5, kNow},
      {0xfffffff0LL, 1, 0xffffffff},
      {1LL << 33, 1, 0xffffffff},
      {-100, 1, 86400},
  };
  // The message shows now and the days, because a bare expiry value would not tell which case
  // failed.
  for (const Case& c : cases) EXPECT_EQ(ExpiryAfterDays(c.now, c.days), c.expiry) << c.now << " + " << c.days;
}

}  // namespace
