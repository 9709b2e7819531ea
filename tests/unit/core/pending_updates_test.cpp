/*
 * Checks the start-up step that handles a downloaded update beside the program and a new smiley
 * font in the working directory. RunSelfUpdateSwap takes the program's path and arguments and says
 * whether start-up continues or the process exits. Each question is answered from a
 * ScriptedAnswers list, which records its title and text. NoSleep records sleep lengths so retry
 * timing is checked without waiting, and a folder placed where a file must be written or removed
 * forces failures.
 */
#include "core/pending_updates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/threads.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Answer;
namespace fs = std::filesystem;

// Records sleeps instead of sleeping.
struct NoSleep {
  std::vector<unsigned> sleeps;
  // The hook stays installed until the destructor clears it, so the NoSleep object must outlive
  // every call under test.
  NoSleep() { platform::SetSleepHook([this](unsigned ms) { sleeps.push_back(ms); }); }
  ~NoSleep() { platform::SetSleepHook(nullptr); }
};

// Members initialise in order: dir exists before exe is written into it, and update is only a
// path, with no file behind it.
struct SelfUpdate : ::testing::Test {
  TempDir dir;
  NoSleep noSleep;
  std::string exe = dir.Write("Corvelle.exe", "old program");
  std::string update = dir.File("Corvelle.new");
};

TEST_F(SelfUpdate, NothingHappensWithoutAnUpdate) {
  ScriptedAnswers answers;
  EXPECT_EQ(RunSelfUpdateSwap(exe, ""), SwapResult::Continue);
  EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(SelfUpdate, AfterTheUpdateTheLeftoverIsRemovedSilently) {
  dir.Write("Corvelle.new", "new program");
  ScriptedAnswers answers;
  // -updated means the update has already run, so the leftover file is deleted without a question,
  // after a first sleep of 1000 ms.
  EXPECT_EQ(RunSelfUpdateSwap(exe, "-updated -i C:\\x.ini"), SwapResult::Continue);
  EXPECT_FALSE(platform::FileExists(update));
  EXPECT_TRUE(answers.Questions().empty());
  EXPECT_EQ(noSleep.sleeps.front(), 1000u);
}

TEST_F(SelfUpdate, DecliningOffersToRemoveTheUpdate) {
  struct Case {
    Answer removeAnswer;
    bool remains;
  } cases[] = {{Answer::Yes, false}, {Answer::No, true}};
  for (const auto& c : cases) {
    dir.Write("Corvelle.new", "new program");
    // The first No declines activation. The second answer decides whether the update file is
    // deleted.
    ScriptedAnswers answers({Answer::No, c.removeAnswer});
    EXPECT_EQ(RunSelfUpdateSwap(exe, ""), SwapResult::Continue);
    EXPECT_EQ(answers.Titles(), (std::vector<std::string>{"Corvelle Update", "Corvelle Update Delete"}));
    EXPECT_EQ(answers.Questions()[0].text, kActivateQuestion);
    EXPECT_EQ(answers.Questions()[1].text, "Do you want to permanently remove the update from your system?");
    EXPECT_EQ(platform::FileExists(update), c.remains);
  }
}

TEST_F(SelfUpdate, AnUpdateThatCannotStartIsDeletedAndReported) {
  dir.Write("Corvelle.new", "not a program at all");
  ScriptedAnswers answers({Answer::Yes});
  EXPECT_EQ(RunSelfUpdateSwap(exe, ""), SwapResult::Continue);
  EXPECT_FALSE(platform::FileExists(update));
  ASSERT_EQ(answers.Titles(), (std::vector<std::string>{"Corvelle Update", "Corvelle Update Failed"}));
  EXPECT_EQ(answers.Questions()[1].text, "Please reload the latest update\nor visit the Corvelle Homepage.");
}

TEST_F(SelfUpdate, TheExtensionIsComparedWithoutCase) {
  std::string upper = dir.Write("CORVELLE.EXE", "old");
  dir.Write("CORVELLE.new", "new");
  ScriptedAnswers answers({Answer::No, Answer::No});
  // The upper-case .EXE still finds the .new file, as the two questions show.
  RunSelfUpdateSwap(upper, "");
  EXPECT_EQ(answers.Questions().size(), 2u);
}

// Running as Corvelle.new, the swap copies itself over Corvelle.exe. With a folder there the copy
// fails: Yes retries, No gives up, and the process still exits. The first wait is 500 ms.
TEST_F(SelfUpdate, TheRunningUpdateAsksAgainWhileItCannotCopyItself) {
  std::string running = dir.Write("Corvelle.new", "new program");
  fs::remove(exe);
  fs::create_directory(exe);  // a folder in the way: every copy fails
  ScriptedAnswers answers({Answer::Yes, Answer::No});
  EXPECT_EQ(RunSelfUpdateSwap(running, ""), SwapResult::ExitNow);
  EXPECT_EQ(answers.Titles(), (std::vector<std::string>{"Corvelle Update", "Corvelle Update"}));
  EXPECT_EQ(noSleep.sleeps.front(), 500u);
}

TEST(DeleteWithRetries, StopsAtOnceWhenTheFileIsGone) {
  TempDir dir;
  NoSleep noSleep;
  EXPECT_TRUE(DeleteWithRetries(dir.Write("f", "x")));
  EXPECT_TRUE(DeleteWithRetries(dir.File("never-existed")));
  EXPECT_TRUE(noSleep.sleeps.empty());
}

// A folder holding a file cannot be deleted, so all 20 attempts fail, each followed by a 250 ms
// sleep.
TEST(DeleteWithRetries, GivesUpAfterTwentyAttempts) {
  TempDir dir;
  NoSleep noSleep;
  std::string busy = dir.File("busy");
  fs::create_directory(busy);
  dir.Write("busy/inside", "keeps the folder from being deleted");
  EXPECT_FALSE(DeleteWithRetries(busy));
  EXPECT_EQ(noSleep.sleeps, std::vector<unsigned>(20, 250u));
}

#ifndef _WIN32
// Natively a shell script stands in for the new program, to see it started
// with the right arguments.
TEST_F(SelfUpdate, ActivatingStartsTheUpdateWithTheSameArguments) {
  std::string marker = dir.File("started.txt");
  dir.Write("Corvelle.new", "#!/bin/sh\necho \"$@\" > '" + marker + "'\n");
  fs::permissions(update, fs::perms::owner_all);
  ScriptedAnswers answers({Answer::Yes});
  EXPECT_EQ(RunSelfUpdateSwap(exe, "-i C:\\x.ini"), SwapResult::ExitNow);
  // Waits up to 100 times 50 ms for the marker, then 50 ms more so the script has finished
  // writing.
  for (int i = 0; i < 100 && !platform::FileExists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(dir.Read("started.txt"), "-i C:\\x.ini\n");
}

TEST_F(SelfUpdate, TheRunningUpdateReplacesTheProgramAndStartsIt) {
  std::string marker = dir.File("started.txt");
  std::string running = dir.Write("Corvelle.new", "#!/bin/sh\necho \"$@\" > '" + marker + "'\n");
  fs::permissions(running, fs::perms::owner_all);
  ScriptedAnswers answers;
  // Started as the update, the program copies the new file over Corvelle.exe without asking
  // anything.
  EXPECT_EQ(RunSelfUpdateSwap(running, "-i C:\\x.ini"), SwapResult::ExitNow);
  EXPECT_EQ(dir.Read("Corvelle.exe"), dir.Read("Corvelle.new"));
  fs::permissions(exe, fs::perms::owner_all);
  for (int i = 0; i < 100 && !platform::FileExists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(answers.Questions().empty());
}
#endif

struct FontUpdate : ::testing::Test {
  TempDir dir;
  NoSleep noSleep;
  std::string previous = platform::CurrentDir();
  // RunSmileyFontUpdate takes no path, so the test moves into the temporary folder. previous is
  // read before SetUp changes the directory, and TearDown returns to it.
  void SetUp() override { ASSERT_TRUE(platform::SetCurrentDir(dir.Path())); }
  void TearDown() override { platform::SetCurrentDir(previous); }
};

TEST_F(FontUpdate, ActivatingCopiesTheFontAndRemovesTheNewFile) {
  dir.Write("CORVELLE.NEWTTF", "new font");
  dir.Write("CORVELLE.TTF", "old font");
  ScriptedAnswers answers({Answer::Yes});
  RunSmileyFontUpdate();
  EXPECT_EQ(dir.Read("CORVELLE.TTF"), "new font");
  EXPECT_FALSE(platform::FileExists(dir.File("CORVELLE.NEWTTF")));
  EXPECT_EQ(answers.Titles(), std::vector<std::string>{"Smiley Font CORVELLE.TTF"});
}

TEST_F(FontUpdate, AFailedCopyAsksAgainThenOffersRemoval) {
  dir.Write("CORVELLE.NEWTTF", "new font");
  fs::create_directory(dir.File("CORVELLE.TTF"));
  // In order: Yes to activate, Ok to Copy failed, No to the repeated question, Yes to deleting the
  // new font.
  ScriptedAnswers answers({Answer::Yes, Answer::Ok, Answer::No, Answer::Yes});
  RunSmileyFontUpdate();
  EXPECT_EQ(answers.Titles(), (std::vector<std::string>{"Smiley Font CORVELLE.TTF", "Smiley Font CORVELLE.TTF",
                                                        "Smiley Font CORVELLE.TTF", "CORVELLE.TTF Update Delete"}));
  EXPECT_EQ(answers.Questions()[1].text, "Copy failed");
  EXPECT_FALSE(platform::FileExists(dir.File("CORVELLE.NEWTTF")));
}

TEST_F(FontUpdate, NothingIsAskedWithoutANewFont) {
  ScriptedAnswers answers;
  RunSmileyFontUpdate();
  EXPECT_TRUE(answers.Questions().empty());
}

}  // namespace
