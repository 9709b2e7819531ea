// A program killed in the middle of saving its settings leaves the file as it
// was before that save or as that save made it, never cut or empty: the
// program ini_save_loop saves a 100 KB section over and over, and the test
// kills it at random moments and reads what is left.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/ini_model.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/platform/programs/ini_save_loop.h"

namespace {

#ifdef _WIN32
constexpr char kProgram[] = "ini_save_loop.exe";
#else
constexpr char kProgram[] = "ini_save_loop";
#endif
constexpr int kKills = 25;
// Kills go on past kKills until one has landed in a save (slow builds such as
// ThreadSanitizer's spend longer between saves), up to this many.
constexpr int kMostKills = 400;
constexpr int kLongestDelayMs = 60;  // a few saves' time

// The save number the file's [List] holds, after checking that the file is
// one whole save: every key in order, all of one save, the other sections kept.
// 0 when the file is not whole (with the reason added to the test's failures).
unsigned long WholeSave(const std::string& path) {
  std::optional<std::string> text = platform::ReadWholeFile(path);
  if (!text) {
    ADD_FAILURE() << "the file cannot be read";
    return 0;
  }
  const platform::IniModel file(*text);
  if (file.Find("Keep", "marker") != std::optional<std::string_view>("stays") ||
      file.Find("After", "end") != std::optional<std::string_view>("1")) {
    ADD_FAILURE() << "a section around the list was lost; the file has " << text->size() << " bytes";
    return 0;
  }
  const std::vector<std::string> lines = file.SectionLines(kListSection);
  const unsigned long save = lines.empty() ? 0 : std::strtoul(lines[0].c_str() + lines[0].find('=') + 1, nullptr, 10);
  bool whole = lines.size() == static_cast<size_t>(kListKeys);
  for (int i = 0; whole && i < kListKeys; ++i) whole = lines[i] == "k" + std::to_string(i) + "=" + ListValue(save, i);
  if (!whole) {
    ADD_FAILURE() << "the list is not one whole save: " << lines.size() << " lines, " << text->size() << " bytes";
    return 0;
  }
  return save;
}

// Removes the new files of saves that were killed before they replaced the
// file, and tells how many there were.
int RemoveUnfinishedSaves(const TempDir& dir, const std::string& target) {
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    if (entry.path().string() != target) {
      std::filesystem::remove(entry.path());
      ++removed;
    }
  }
  return removed;
}

TEST(IniKilledSave, LeavesTheOldOrTheNewFileWhole) {
  TempDir dir;
  const std::string path = dir.File("KILL.INI");
  std::string first = "[Keep]\r\nmarker=stays\r\n[List]\r\n";
  for (int i = 0; i < kListKeys; ++i) first += "k" + std::to_string(i) + "=" + ListValue(0, i) + "\r\n";
  first += "[After]\r\nend=1\r\n";
  ASSERT_TRUE(platform::WriteFileAtomic(path, first));

  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, kLongestDelayMs);
  unsigned long last = 0;
  int killedMidSave = 0;
  for (int kill = 0; kill < kKills || (killedMidSave == 0 && kill < kMostKills); ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    ChildProcess child(BesideTestProgram(kProgram), {path});
    ASSERT_TRUE(child.Started()) << BesideTestProgram(kProgram);
    // The child has saved at least once when the save number moves on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WholeSave(path) == last) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the child never saved";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    child.Kill();
    killedMidSave += RemoveUnfinishedSaves(dir, path) > 0 ? 1 : 0;
    const unsigned long save = WholeSave(path);
    ASSERT_GT(save, last);
    last = save;
  }
  // The saves take most of the child's time: kills land in them.
  EXPECT_GT(killedMidSave, 0);
}

}  // namespace
