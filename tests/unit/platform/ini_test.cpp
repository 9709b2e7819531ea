// The same table runs in both builds (natively and under Wine): the engine
// keeps the rules of the Windows private-profile functions, whose behaviour
// under Wine these cases were first taken from.
#include "platform/ini.h"
#include "platform/ini_cache.h"
#include "platform/ini_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

struct IniFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.File("T.INI");
  void Put(const std::string& text) { dir.Write("T.INI", text); }
  std::string Get(const char* section, const char* key, const char* def = "<def>", size_t cap = 256) {
    std::vector<char> out(cap + 1, '#');
    size_t n = platform::IniRead(section, key, def, out.data(), cap, path.c_str());
    return std::string(out.data(), n);
  }
  std::string Section(const char* section, size_t cap = 256, size_t* count = nullptr) {
    std::vector<char> out(cap + 1, '#');
    size_t n = platform::IniReadSection(section, out.data(), cap, path.c_str());
    if (count) *count = n;
    return Join(out.data(), n);
  }
  static std::string Join(const char* data, size_t n) {
    std::string joined;
    for (size_t i = 0; i < n; ++i) joined += data[i] ? data[i] : '|';
    return joined;
  }
};

struct ReadCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;
};

const ReadCase kReads[] = {
    {"plain", "[S]\r\nk=v\r\n", "S", "k", "v"},
    {"blanks around key and value are trimmed", "[S]\r\n  k  =   v w  \r\n", "S", "k", "v w"},
    {"tabs are trimmed", "[S]\r\nk=\tv\t\r\n", "S", "k", "v"},
    {"double quotes are removed", "[S]\r\nk=\" v \"\r\n", "S", "k", " v "},
    {"single quotes are removed", "[S]\r\nk='v'\r\n", "S", "k", "v"},
    {"unmatched quote stays", "[S]\r\nk=\"v\r\n", "S", "k", "\"v"},
    {"mixed quotes stay", "[S]\r\nk=\"v'\r\n", "S", "k", "\"v'"},
    {"section name ignores case", "[Options]\r\nk=v\r\n", "OPTIONS", "k", "v"},
    {"key name ignores case", "[S]\r\nPingMinutes=0xD\r\n", "S", "pingminutes", "0xD"},
    {"first duplicate key wins", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "1"},
    {"first duplicate section wins", "[S]\r\nk=1\r\n[S]\r\nk=2\r\n", "S", "k", "1"},
    {"empty value is not missing", "[S]\r\nk=\r\n", "S", "k", ""},
    {"missing key gives default", "[S]\r\nk=v\r\n", "S", "x", "<def>"},
    {"missing section gives default", "[S]\r\nk=v\r\n", "T", "k", "<def>"},
    {"LF line ends", "[S]\nk=v\nj=w\n", "S", "j", "w"},
    {"equals sign inside the value", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
    {"blank section name", "[ S ]\r\nk=v\r\n", "S", "k", "v"},
    {"no final line end", "[S]\r\nk=v", "S", "k", "v"},
};

TEST_F(IniFixture, ReadsValuesLikeTheWindowsFunctions) {
  for (const auto& c : kReads) {
    Put(c.file);
    EXPECT_EQ(Get(c.section, c.key), c.expected) << c.name;
  }
}

TEST_F(IniFixture, MissingFileReadsAsEmpty) {
  EXPECT_EQ(Get("S", "k", "fallback"), "fallback");
  EXPECT_EQ(Get("S", "k", nullptr), "");
}

TEST_F(IniFixture, CutsLongValuesToTheCapacity) {
  Put("[S]\r\nk=abcdefgh\r\n");
  std::vector<char> out(16, '#');
  size_t n = platform::IniRead("S", "k", "", out.data(), 5, path.c_str());
  EXPECT_EQ(n, 4u);
  EXPECT_STREQ(out.data(), "abcd");
  n = platform::IniRead("S", "k", "", out.data(), 9, path.c_str());
  EXPECT_EQ(n, 8u);
}

// A settings file larger than the engine reads is not read in part: its keys
// read as their defaults, and no write replaces the file by the little it knows.
TEST_F(IniFixture, ATooLargeFileIsNeitherReadNorReplaced) {
  Put("[S]\r\nk=v\r\n");
  std::filesystem::resize_file(path, platform::kMaxIniBytes + 1);
  EXPECT_EQ(Get("S", "k"), "<def>");
  EXPECT_FALSE(platform::IniWrite("S", "j", "w", path.c_str()));
  EXPECT_EQ(std::filesystem::file_size(path), platform::kMaxIniBytes + 1);

  std::filesystem::resize_file(path, platform::kMaxIniBytes);
  EXPECT_EQ(Get("S", "k"), "v") << "a file of the largest size is read";
}

TEST_F(IniFixture, WritesCreateAndReplace) {
  ASSERT_TRUE(platform::IniWrite("Options", "Name", "alice", path.c_str()));
  ASSERT_TRUE(platform::IniWrite("Options", "Port", "0x1F41", path.c_str()));
  ASSERT_TRUE(platform::IniWrite("Options", "Name", "bob", path.c_str()));
  EXPECT_EQ(Get("Options", "Name"), "bob");
  EXPECT_EQ(Get("Options", "Port"), "0x1F41");
}

TEST_F(IniFixture, RewritingKeepsTheSpellingOfAnExistingKey) {
  Put("[Sect]\r\nMyKey=1\r\n");
  ASSERT_TRUE(platform::IniWrite("SECT", "mykey", "2", path.c_str()));
  std::string text = dir.Read("T.INI");
  EXPECT_NE(text.find("MyKey=2"), std::string::npos) << text;
  EXPECT_EQ(text.find("mykey"), std::string::npos) << text;
}

TEST_F(IniFixture, WrittenValuesAreTrimmed) {
  ASSERT_TRUE(platform::IniWrite("S", "k", "  padded  ", path.c_str()));
  EXPECT_EQ(Get("S", "k"), "padded");
}

TEST_F(IniFixture, NullValueDeletesKeyAndNullKeyDeletesSection) {
  Put("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
  ASSERT_TRUE(platform::IniWrite("A", "x", nullptr, path.c_str()));
  EXPECT_EQ(Get("A", "x"), "<def>");
  EXPECT_EQ(Get("A", "y"), "2");
  ASSERT_TRUE(platform::IniWrite("A", nullptr, nullptr, path.c_str()));
  EXPECT_EQ(Get("A", "y"), "<def>");
  EXPECT_EQ(Get("B", "z"), "3");
}

TEST_F(IniFixture, ListsKeysAndSections) {
  Put("[A]\r\nx=1\r\nY=2\r\n[B]\r\nz=3\r\n");
  std::vector<char> out(64, '#');
  size_t n = platform::IniRead("A", nullptr, "", out.data(), out.size(), path.c_str());
  EXPECT_EQ(Join(out.data(), n), "x|Y|");
  n = platform::IniRead(nullptr, nullptr, "", out.data(), out.size(), path.c_str());
  EXPECT_EQ(Join(out.data(), n), "A|B|");
}

TEST_F(IniFixture, CutListReturnsCapacityLessTwo) {
  Put("[A]\r\nfirst=1\r\nsecond=2\r\n");
  for (size_t capacity : {3u, 6u, 8u, 12u}) {
    std::vector<char> out(32, '#');
    size_t n = platform::IniRead("A", nullptr, "", out.data(), capacity, path.c_str());
    EXPECT_EQ(n, capacity - 2) << capacity;
    EXPECT_EQ(out[n], 0) << capacity;
    EXPECT_EQ(out[capacity], '#') << "wrote past the capacity " << capacity;
  }
}

// Lists of "abcdefgh" and "k" (keys of one section, or section names) cut
// around the end of the buffer. At capacity 10 the first name and its zero
// fill the buffer to one byte short, with another name following. A name is
// taken whole only when a byte stays free after the final zero (so 12 bytes,
// which the whole list would fill exactly, still cut it).
TEST_F(IniFixture, CutListsAroundTheLastByte) {
  struct Case {
    size_t capacity;
    size_t n;
    const char* bytes;  // the n bytes returned, zeros shown as '|'
  } cases[] = {
      {8, 6, "abcdef"},     {9, 7, "abcdefg"},      {10, 8, "abcdefgh"},
      {11, 9, "abcdefgh|"}, {12, 10, "abcdefgh|k"}, {13, 11, "abcdefgh|k|"},
  };
  struct Listing {
    const char* file;
    const char* section;  // nullptr: the section names
  } listings[] = {
      {"[A]\r\nabcdefgh=1\r\nk=2\r\n", "A"},
      {"[abcdefgh]\r\nx=1\r\n[k]\r\ny=2\r\n", nullptr},
  };
  for (const auto& listing : listings) {
    Put(listing.file);
    for (const auto& c : cases) {
      std::vector<char> out(32, '#');
      size_t n = platform::IniRead(listing.section, nullptr, "", out.data(), c.capacity, path.c_str());
      std::string where = std::string(listing.section ? "keys" : "sections") + " at " + std::to_string(c.capacity);
      EXPECT_EQ(n, c.n) << where;
      EXPECT_EQ(Join(out.data(), n), c.bytes) << where;
      EXPECT_EQ(out[n], 0) << where;
      EXPECT_EQ(out[c.capacity], '#') << where << ": wrote past the capacity";
    }
  }
}

TEST_F(IniFixture, SectionHoldsEveryLineButComments) {
  Put("[A]\r\nx=1\r\nbare line\r\n; a comment\r\ny = 2\r\nq=\"quoted\"\r\n[B]\r\nz=3\r\n");
  EXPECT_EQ(Section("A"), "x=1|bare line|y=2|q=\"quoted\"|");
  EXPECT_EQ(Section("missing"), "");
}

TEST_F(IniFixture, CommentsAndLinesBeforeTheFirstSectionSurviveAWrite) {
  Put("top=1\r\n[A]\r\n; keep me\r\nx=1\r\n");
  ASSERT_TRUE(platform::IniWrite("A", "y", "2", path.c_str()));
  std::string text = dir.Read("T.INI");
  EXPECT_NE(text.find("; keep me"), std::string::npos) << text;
  EXPECT_EQ(Get("", "top"), "1");
  EXPECT_EQ(Get("A", "y"), "2");
}

// The native engine rewrites the whole file on every write: writing out must
// keep what the file meant, also for sections with empty names.
TEST(IniModel, WritingOutKeepsWhatTheFileMeant) {
  const char* files[] = {
      "\n[\t\n[]\\x=K 9\ra",              // an empty header, then another one holding a line
      "[ ]\r\n[]\r\nk=1\r\n",             // the first of two empty sections has no k
      "top=1\r\n[]\r\nk=2\r\n",           // lines before any header, then an empty header
      "[A]\r\n; note\r\nbare\r\nk = v \r\n",
  };
  for (const char* file : files) {
    platform::IniModel model(file);
    const std::string text = model.Text();
    platform::IniModel again(text);
    EXPECT_EQ(again.Text(), text) << file;
    for (const char* key : {"k", "a", "top"}) {
      auto before = model.Find("", key), after = again.Find("", key);
      EXPECT_EQ(before.has_value(), after.has_value()) << file << " " << key;
      if (before && after) {
        EXPECT_EQ(*before, *after) << file << " " << key;
      }
    }
  }
}

TEST_F(IniFixture, DefaultLosesTrailingBlanksOnly) {
  EXPECT_EQ(Get("S", "k", "  def   "), "  def");
}

TEST_F(IniFixture, StructValuesCarryAChecksum) {
  const unsigned char bytes[4] = {0x01, 0xAB, 0xFF, 0x10};
  ASSERT_TRUE(platform::IniWriteStruct("S", "bin", bytes, sizeof bytes, path.c_str()));
  EXPECT_EQ(Get("S", "bin"), "01ABFF10BB");
  unsigned char back[4] = {};
  ASSERT_TRUE(platform::IniReadStruct("S", "bin", back, sizeof back, path.c_str()));
  EXPECT_EQ(0, std::memcmp(back, bytes, sizeof bytes));
}

TEST_F(IniFixture, StructReadingRejectsBadValues) {
  struct Case {
    const char* stored;
    size_t size;
    bool ok;
  } cases[] = {
      {"01abff10bb", 4, true},   // digits of either case
      {"01ABFF10BC", 4, false},  // wrong checksum
      {"01ABFF10BB", 3, false},  // wrong size
      {"01ABFF10", 4, false},    // no checksum
      {"01ABFG10BB", 4, false},  // not a digit
  };
  for (const auto& c : cases) {
    Put(std::string("[S]\r\nbin=") + c.stored + "\r\n");
    unsigned char back[8] = {};
    EXPECT_EQ(platform::IniReadStruct("S", "bin", back, c.size, path.c_str()), c.ok) << c.stored;
  }
  unsigned char none[2];
  EXPECT_FALSE(platform::IniReadStruct("S", "missing", none, 2, path.c_str()));
}

TEST_F(IniFixture, RefusesTextsTheFileCannotHold) {
  const std::string before = "[S]\r\nk=v\r\n";
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"line feed in a value", "S", "k", "evil\n[Options]\nName=x"},
      {"carriage return in a value", "S", "k", "a\rb"},
      {"line break in a key", "S", "a\r\nb", "v"},
      {"line break in a section", "S\nT", "k", "v"},
      {"'=' in a key", "S", "a=b", "v"},
      {"a key that reads as a header", "S", " [T]", "v"},
      {"a key that reads as a comment", "S", ";k", "v"},
      {"']' in a section", "S]x", "k", "v"},
  };
  for (const auto& c : cases) {
    Put(before);
    EXPECT_FALSE(platform::IniWrite(c.section, c.key, c.value, path.c_str())) << c.what;
    EXPECT_FALSE(platform::IniWriteSection(c.section, {{"ok", "1"}, {c.key, c.value}}, path.c_str())) << c.what;
    EXPECT_EQ(dir.Read("T.INI"), before) << c.what;
  }
}

TEST_F(IniFixture, WritingASectionReplacesItInItsPlace) {
  Put("[A]\r\nold=1\r\n; note\r\nbare\r\n[B]\r\ny=2\r\n");
  ASSERT_TRUE(platform::IniWriteSection("a", {{" k1 ", " v1 "}, {"k2", "v=2"}}, path.c_str()));
  ASSERT_TRUE(platform::IniWriteSection("C", {{"z", "3"}}, path.c_str()));
  EXPECT_EQ(Section("A"), "k1=v1|k2=v=2|");
  EXPECT_EQ(Get("A", "old"), "<def>");
  EXPECT_EQ(Get("B", "y"), "2");
  std::vector<char> out(64, '#');
  size_t n = platform::IniRead(nullptr, nullptr, "", out.data(), out.size(), path.c_str());
  EXPECT_EQ(Join(out.data(), n), "A|B|C|");
  ASSERT_TRUE(platform::IniWriteSection("B", {}, path.c_str()));
  EXPECT_EQ(Section("B"), "");
  EXPECT_EQ(Get("C", "z"), "3");
}

// Reads may come from the parse of an earlier read; they must still see every
// change, also one of the same size made in place within the file clock's
// resolution, and one made to a file that had been left alone for long.
TEST_F(IniFixture, ReadsSeeEveryChangeOfTheFile) {
  Put("[S]\r\nk=first\r\n");
  EXPECT_EQ(Get("S", "k"), "first");
  Put("[S]\r\nk=again\r\n");
  EXPECT_EQ(Get("S", "k"), "again");
  ASSERT_TRUE(platform::IniWrite("S", "k", "mine", path.c_str()));
  Put("[S]\r\nk=them\r\n");
  EXPECT_EQ(Get("S", "k"), "them");

  namespace fs = std::filesystem;
  const auto longAgo = fs::last_write_time(path) - std::chrono::hours(1);
  fs::last_write_time(path, longAgo);
  EXPECT_EQ(Get("S", "k"), "them");
  EXPECT_EQ(Get("S", "k"), "them");
  Put("[S]\r\nk=later\r\n");
  EXPECT_EQ(Get("S", "k"), "later");
}

// Many threads write at once: every read-modify-write keeps the others'
// writes, and a reader always finds the file whole.
TEST_F(IniFixture, WritesFromManyThreadsAreAllKept) {
  Put("[Fixed]\r\nkey=kept\r\n");
  constexpr int kWriters = 4, kWrites = 40;
  std::atomic<bool> writing{true};
  std::atomic<int> tornReads{0}, failedWrites{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      for (int i = 0; i < kWrites; ++i) {
        std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
        if (!platform::IniWrite("Threads", key.c_str(), std::to_string(i).c_str(), path.c_str())) ++failedWrites;
      }
    });
  }
  std::thread reader([&] {
    char out[16];
    while (writing)
      if (std::string(out, platform::IniRead("Fixed", "key", "", out, sizeof out, path.c_str())) != "kept") ++tornReads;
  });
  for (auto& t : threads) t.join();
  writing = false;
  reader.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(tornReads, 0);
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kWrites; ++i) {
      std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
      EXPECT_EQ(Get("Threads", key.c_str()), std::to_string(i)) << key;
    }
}

}  // namespace
