#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct AtomicWrite : ::testing::Test {
  TempDir dir;
  std::string target = dir.File("T.INI");
  void TearDown() override { platform::SetFileReplaceCheck(nullptr); }
};

// The new content is written under a name of its own: a file of the user's
// beside the target, whatever its name, is never touched.
TEST_F(AtomicWrite, LeavesEveryOtherFileAlone) {
  dir.Write("T.INI", "old");
  dir.Write("T.INI.tmp", "the user's own file");
  ASSERT_TRUE(platform::WriteFileAtomic(target, "new"));
  ASSERT_TRUE(platform::WriteFileAtomic(target, "newer"));
  EXPECT_EQ(dir.Read("T.INI"), "newer");
  EXPECT_EQ(dir.Read("T.INI.tmp"), "the user's own file");
  EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"T.INI", "T.INI.tmp"})) << "no file is left behind";
}

// A write that fails after the new file was written, or that cannot replace
// the target, leaves the old content and no new file behind.
TEST_F(AtomicWrite, AFailedWriteLeavesTheOldFileAndNothingElse) {
  dir.Write("T.INI", "old");
  platform::SetFileReplaceCheck([](const std::string&) { return false; });
  EXPECT_FALSE(platform::WriteFileAtomic(target, "new"));
  platform::SetFileReplaceCheck(nullptr);
  EXPECT_EQ(dir.Read("T.INI"), "old");

  std::filesystem::create_directory(dir.File("D.INI"));
  EXPECT_FALSE(platform::WriteFileAtomic(dir.File("D.INI"), "cannot replace a folder"));
  EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"D.INI", "T.INI"}));
}

TEST_F(AtomicWrite, ReadsBackWhatItWrote) {
  const std::string cases[] = {"", std::string(1, '\0'), "a\r\nb\n", std::string(200000, 'x') + "end"};
  for (const std::string& data : cases) {
    ASSERT_TRUE(platform::WriteFileAtomic(target, data));
    EXPECT_EQ(platform::ReadWholeFile(target), data) << data.size();
    EXPECT_EQ(platform::ReadFileHead(target, 3), data.substr(0, 3)) << data.size();
  }
  EXPECT_FALSE(platform::ReadWholeFile(dir.File("missing")).has_value());
}

// A file read whole up to a limit: a larger one is not read at all, however
// large (also past the 4 GB a 32-bit size holds).
TEST_F(AtomicWrite, ReadsAFileWholeUpToALimit) {
  dir.Write("T.INI", "12345");
  EXPECT_EQ(platform::ReadFileUpTo(target, 5), "12345");
  EXPECT_FALSE(platform::ReadFileUpTo(target, 4).has_value());
  EXPECT_FALSE(platform::ReadFileUpTo(dir.File("missing"), 5).has_value());
  std::filesystem::resize_file(target, (4ull << 30) + 3);  // sparse: takes no room on the disk
  EXPECT_FALSE(platform::ReadFileUpTo(target, 1 << 20).has_value());
  EXPECT_EQ(platform::ReadFileHead(target, 3), "123");
}

// A copy replaces its destination whole, or leaves it as it was: a copy that
// fails at its last step, or whose source is too large, loses nothing.
TEST_F(AtomicWrite, ACopyReplacesItsDestinationWholeOrNotAtAll) {
  std::string source = dir.Write("SOURCE", "the new content");
  std::string copy = dir.Write("COPY", "the old content");
  platform::SetFileReplaceCheck([](const std::string&) { return false; });
  EXPECT_FALSE(platform::CopyFileOver(source, copy));
  platform::SetFileReplaceCheck(nullptr);
  EXPECT_EQ(dir.Read("COPY"), "the old content");

  std::string large = dir.Write("LARGE", "");
  std::filesystem::resize_file(large, platform::kMaxCopyBytes + 1);
  EXPECT_FALSE(platform::CopyFileOver(large, copy));
  EXPECT_FALSE(platform::CopyFileOver(dir.File("missing"), copy));
  EXPECT_EQ(dir.Read("COPY"), "the old content");
  EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"COPY", "LARGE", "SOURCE"})) << "no file is left behind";

  ASSERT_TRUE(platform::CopyFileOver(source, copy));
  EXPECT_EQ(dir.Read("COPY"), "the new content");
}

}  // namespace
