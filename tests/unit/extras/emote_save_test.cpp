// Saving the emotes: the emote section is replaced, the word lists and free
// text stay wherever they are, and a failure at any write leaves the old
// emotes readable.
#include "extras/emote_save.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extras/emote_file.h"
#include "platform/files.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"

namespace {

// The program's store, failing every write from the `failAt`-th on (0 based;
// negative: never), as a save killed at that point would.
class FailingStore : public FolderEmoteStore {
 public:
  using FolderEmoteStore::FolderEmoteStore;
  int failAt = -1;
  int writes = 0;
  // Runs once the file has been read (another program writing it meanwhile).
  std::function<void()> afterRead;
  std::optional<std::string> Read() override {
    auto content = FolderEmoteStore::Read();
    if (afterRead) afterRead();
    return content;
  }
  bool Backup(std::string_view content) override { return Allowed() && FolderEmoteStore::Backup(content); }
  bool Replace(std::string_view content) override { return Allowed() && FolderEmoteStore::Replace(content); }

 private:
  bool Allowed() {
    const bool allowed = failAt < 0 || writes < failAt;
    ++writes;
    return allowed;
  }
};

const std::string kOld = "My emotes\r\n%START%\r\nhug]hugs|hugs %N\r\n\r\n%STARTLIST%\r\nadj]big/small\r\n\r\n";
const std::vector<std::string> kNew = {"hug]hugs all|hugs %N", "wave]waves|waves at %N"};

TEST(EmoteSave, ReplacesTheEmotesKeepsTheRestAndBacksUpTheOldFile) {
  TempDir dir;
  dir.Write(kEmoteFileName, kOld);
  FailingStore store(dir.Path());
  ScriptedAnswers answers;
  EXPECT_EQ(SaveEmotes(store, kNew), EmoteSave::Saved);
  EXPECT_EQ(dir.Read(kEmoteFileName),
            "My emotes\r\n%START%\r\nhug]hugs all|hugs %N\r\nwave]waves|waves at %N\r\n\r\n"
            "%STARTLIST%\r\nadj]big/small\r\n\r\n");
  EXPECT_EQ(dir.Read(kEmoteBackupName), kOld);
  EXPECT_TRUE(answers.Questions().empty());
  EXPECT_EQ(store.writes, 2);
}

// The backup holds the content the new file was made from, also when the
// file changed on disk after it was read.
TEST(EmoteSave, TheBackupIsTheContentThatWasRead) {
  TempDir dir;
  dir.Write(kEmoteFileName, kOld);
  FailingStore store(dir.Path());
  store.afterRead = [&dir] { dir.Write(kEmoteFileName, "%START%\r\nelse]x|y\r\n\r\n"); };
  ScriptedAnswers answers;
  EXPECT_EQ(SaveEmotes(store, kNew), EmoteSave::Saved);
  EXPECT_EQ(dir.Read(kEmoteBackupName), kOld);
  EXPECT_EQ(ParseEmoteFile(dir.Read(kEmoteFileName)).wordLists.Count(), 1) << "made from the content read";
}

TEST(EmoteSave, AFailureAtAnyWriteLeavesTheOldFile) {
  for (int failAt = 0; failAt < 2; ++failAt) {
    SCOPED_TRACE("failing at write " + std::to_string(failAt));
    TempDir dir;
    dir.Write(kEmoteFileName, kOld);
    FailingStore store(dir.Path());
    store.failAt = failAt;
    ScriptedAnswers answers;
    EXPECT_EQ(SaveEmotes(store, kNew), EmoteSave::Failed);
    EXPECT_EQ(dir.Read(kEmoteFileName), kOld);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kFailedToCreate);
    EXPECT_EQ(answers.Questions()[0].title, failAt == 0 ? kEmoteBackupName : kEmoteFileName);
    // No temporary file is left behind.
    EXPECT_FALSE(platform::FileExists(dir.File(std::string(kEmoteFileName) + ".tmp")));
  }
}

TEST(EmoteSave, AFileWithoutEmotesIsLeftAsItWas) {
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
  } cases[] = {
      {"no file", nullptr},
      {"no emote section", "%STARTLIST%\nadj]a/b\n\nfree\n"},
      {"the opener inside the word-list section", "%STARTLIST%\nadj]a/b\n%START%\nhug]a|b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.content) dir.Write(kEmoteFileName, c.content);
    FailingStore store(dir.Path());
    ScriptedAnswers answers;
    EXPECT_EQ(SaveEmotes(store, kNew), EmoteSave::Unrecognized);
    EXPECT_EQ(dir.Read(kEmoteFileName), c.content ? c.content : "<missing>");
    EXPECT_EQ(dir.Read(kEmoteBackupName), "<missing>");
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kUnrecognizedFormat);
    EXPECT_EQ(answers.Questions()[0].title, kEmoteFileName);
    EXPECT_EQ(store.writes, 0);
  }
}

TEST(EmoteSave, AFileTooLargeToBeAnEmotesFileIsNotRewritten) {
  TempDir dir;
  const std::string huge = kOld + std::string(kEmoteFileLimit, 'x');
  dir.Write(kEmoteFileName, huge);
  FailingStore store(dir.Path());
  ScriptedAnswers answers;
  EXPECT_EQ(SaveEmotes(store, kNew), EmoteSave::Failed);
  EXPECT_EQ(dir.Read(kEmoteFileName).size(), huge.size());
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_EQ(answers.Questions()[0].text, kFailedToCreate);
  EXPECT_EQ(store.writes, 0);
}

}  // namespace
