/*
 * Drives RunProgram through ProgramHooks whose lambdas only log their names and capture arguments,
 * so the start-up, splash, window and shutdown order can be checked without real subsystems or a
 * window. ScriptedAnswers intercepts message boxes, so each test can check which questions were
 * asked and supply the answers. SetUp stores a calibration value in a temporary settings file
 * first; without it the run asks the processor-measuring questions, as the calibration test shows.
 * TearDown restores the sleep hook, the working directory, the settings path and the heap so that
 * runs stay independent. The last test exercises SubsystemChain directly.
 */
#include "core/program.h"
#include "core/subsystems.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "core/heap.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/threads.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Answer;

// Runs the program body with stand-ins for the window and records the order of
// what happened.
struct ProgramRun : ::testing::Test {
  // Each test gets its own directory for the settings file and its companion files.
  TempDir dir;
  // Captured when the fixture is built, before the run, so TearDown can restore the working
  // directory whatever the run did to it.
  std::string previousDir = platform::CurrentDir();
  std::vector<std::string> events;
  std::string seenArgs, seenTranscript;
  // Tests clear these to make startSubsystems or runMainWindow report failure.
  bool subsystemsStart = true, windowCreated = true;
  // Called from inside runMainWindow, after start-up and before shutdown, so a test can read or
  // change live state as the running program would.
  std::function<void()> whileRunning;
  std::string ini;

  void SetUp() override {
    ASSERT_TRUE(HeapStartup());
    // Replaces sleeping with a no-op, so the run never really waits.
    platform::SetSleepHook([](unsigned) {});
#ifdef _WIN32
    ini = dir.File("RUN.INI");
#else
    // SetIniPath accepts only names containing a backslash and ending in .ini, so on other hosts
    // the file name itself carries a literal backslash.
    ini = dir.File("x\\RUN.INI");
#endif
    // A stored calibration keeps the measuring boxes away.
    WriteCalibration();
  }
  void TearDown() override {
    // Cleanup runs in reverse order of setup, and the heap goes last because the earlier steps may
    // still release memory.
    platform::SetSleepHook(nullptr);
    platform::SetCurrentDir(previousDir);
    SetIniPath(false, nullptr);
    HeapShutdown();
  }
  // Opens the file only long enough to store the tick rate as raw binary under Options/Calibrated.
  // It then forgets the path, so each run must find the file through its -i argument.
  void WriteCalibration() {
    SetIniPath(true, ini.c_str());
    uint64_t rate = 1000000000;
    MainIni().WriteBinary("Options", "Calibrated", &rate, sizeof rate);
    SetIniPath(false, nullptr);
  }

  // Each hook appends its name to events, so the vector becomes a trace of the call order.
  // startSubsystems also really starts the app record, because later steps read App().
  ProgramHooks Hooks() {
    ProgramHooks hooks;
    hooks.startSubsystems = [this](std::string_view args) {
      events.push_back("start");
      seenArgs = std::string(args);
      // Short-circuits, so a failed start-up never creates the record.
      return subsystemsStart && StartAppRecord(true);
    };
    hooks.stopSubsystems = [this] {
      events.push_back("stop");
      StartAppRecord(false);
    };
    hooks.startSplash = [this] { events.push_back("splash"); };
    hooks.runMainWindow = [this](const std::string& transcript) {
      events.push_back("window");
      seenTranscript = transcript;
      if (whileRunning) whileRunning();
      return windowCreated;
    };
    return hooks;
  }
  int Run(const std::string& args) { return RunProgram(args, Hooks()); }
};

TEST_F(ProgramRun, StartsRunsAndStopsInOrder) {
  ScriptedAnswers answers;
  // The leading blanks are dropped before the arguments reach startSubsystems, and the trailing
  // word becomes the transcript that the window opens.
  EXPECT_EQ(Run("  -i " + ini + " saved.cvt"), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "splash", "window", "stop"}));
  EXPECT_EQ(seenArgs, "-i " + ini + " saved.cvt");
  EXPECT_EQ(seenTranscript, "saved.cvt");
  EXPECT_TRUE(answers.Questions().empty());
  // After exit, IniPath is back to the bare default name rather than the -i path.
  EXPECT_EQ(IniPath(), "CORVELLE.INI") << "the path is forgotten at exit";
}

TEST_F(ProgramRun, UsesTheSettingsFileNamedOnTheCommandLine) {
  std::string seenPath;
  whileRunning = [&] { seenPath = IniPath(); };
  Run("-i " + ini);
  EXPECT_EQ(seenPath, ini);
}

TEST_F(ProgramRun, AnInvalidSettingsFileFallsBackToTheDefault) {
#ifndef _WIN32
  // Points the fallback location at the temporary directory, so the default file is created there
  // instead of in a system directory.
  setenv("CORVELLE_WINDIR", dir.Path().c_str(), 1);
#endif
  ScriptedAnswers answers;
  std::string seenPath;
  whileRunning = [&] { seenPath = IniPath(); };
  // my.cfg has neither a backslash nor the .ini ending, so the program shows a box and uses the
  // default file.
  Run("-i my.cfg");
#ifndef _WIN32
  unsetenv("CORVELLE_WINDIR");
#endif
  ASSERT_FALSE(answers.Titles().empty());
  EXPECT_EQ(answers.Titles()[0], "Corvelle");
  EXPECT_NE(seenPath.find("CORVELLE.INI"), std::string::npos);
  EXPECT_NE(seenPath, "my.cfg");
}

TEST_F(ProgramRun, ReportsACompletedUpdate) {
  ScriptedAnswers answers;
  // -updated is consumed: it shows one completion box and is removed from the argument string,
  // along with the extra blank after it.
  Run("-updated  -i " + ini);
  ASSERT_EQ(answers.Titles(), std::vector<std::string>{"Corvelle Update"});
  EXPECT_EQ(answers.Questions()[0].text, "Corvelle update has completed successfully");
  EXPECT_EQ(seenArgs, "-i " + ini) << "-updated is not passed on";
}

TEST_F(ProgramRun, FailedStartUpSkipsTheWindowAndSaysLoadFailed) {
  subsystemsStart = false;
  ScriptedAnswers answers;
  Run("-i " + ini);
  // Nothing was started, so neither the splash, the window nor the stop hook runs.
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_EQ(answers.Questions()[0].text, "Load Failed. Close some programs and try again.");
  EXPECT_EQ(answers.Questions()[0].title, "Corvelle");
  EXPECT_EQ(answers.Questions()[0].style, platform::kAskOk | platform::kAskIconError | platform::kAskSystemModal);
}

TEST_F(ProgramRun, AWindowThatCannotBeCreatedSaysLoadFailed) {
  // Start-up succeeded here, so the stop hook still runs after the failure box.
  windowCreated = false;
  ScriptedAnswers answers;
  Run("-i " + ini);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "splash", "window", "stop"}));
  EXPECT_EQ(answers.Titles(), std::vector<std::string>{"Corvelle"});
}

TEST_F(ProgramRun, OffersTheServicePageOnlyWhenBothAdvertBitsAreSet) {
  // Each value gets a full run. The option acts as two bits, and only 3, with both bits set, leads
  // to the service-page question.
  for (int32_t advert : {0, 1, 2, 3}) {
    ScriptedAnswers answers;
    whileRunning = [&] { App().options.YahooAdvert = advert; };
    Run("-i " + ini);
    EXPECT_EQ(answers.Titles().size(), advert == 3 ? 1u : 0u) << advert;
    if (advert == 3) {
      EXPECT_EQ(answers.Titles()[0], "Support Yahoo");
    }
  }
}

TEST_F(ProgramRun, PrivacyEraseEmptiesTheFilesOnlyWhenConfirmed) {
  struct Case {
    Answer answer;
    bool erased;
    const char* report;
  } cases[] = {
      {Answer::Yes, true, "Your Corvelle personal information has been erased."},
      {Answer::No, false, "Your custom settings are intact and have not been removed."},
  };
  for (const auto& c : cases) {
    // A previous case may have erased the file, calibration included, so it is rewritten before
    // each run.
    WriteCalibration();
    whileRunning = [&] {
      // The erase flag and the data to be erased are set while the window runs, so the erase
      // question comes at exit and covers both the main file and a companion file.
      App().eraseAtExit = true;
      WriteIniString("Options", "Name", "someone");
      IniFile(CompanionIniPath("buddy")).WriteString("Buddies", "0", "friend");
    };
    // The scripted answer replies to the erase question; the second box only reports the outcome.
    ScriptedAnswers answers({c.answer});
    Run("-i " + ini);
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[0].title, "ERASE ALL CORVELLE PERSONAL INFORMATION");
    EXPECT_EQ(answers.Questions()[1].text, c.report);
    // The run forgot the path, so it is set again just to inspect what was left in the file.
    SetIniPath(true, ini.c_str());
    EXPECT_EQ(ReadIniString("Options", "Name", "<gone>"), c.erased ? "<gone>" : "someone");
    EXPECT_EQ(IniFile(CompanionIniPath("buddy")).ReadString("Buddies", "0", "<gone>"), c.erased ? "<gone>" : "friend");
    EXPECT_TRUE(platform::FileExists(ini)) << "the file itself stays";
    SetIniPath(false, nullptr);
  }
}

TEST_F(ProgramRun, MeasuresTheProcessorOnceWhenNotCalibrated) {
  // Overwrites the settings file with an empty one, removing the calibration that SetUp stored.
  // The name is given relative to the temporary directory, for example RUN.INI.
  dir.Write(ini.substr(dir.Path().size() + 1), "");
  {
    ScriptedAnswers answers;
    Run("-i " + ini);
    ASSERT_EQ(answers.Titles(), (std::vector<std::string>{"This test will only happen 1 time.", "Test complete, Thank you."}));
    EXPECT_EQ(answers.Questions()[1].text.rfind("Corvelle has measured your computers speed to be\n\n", 0), 0u);
  }
  // The first run stored the measured rate, so a second run over the same file asks nothing.
  ScriptedAnswers second;
  Run("-i " + ini);
  EXPECT_TRUE(second.Questions().empty()) << "the rate was stored";
}

TEST(SubsystemChain, StopsAtTheFirstFailureAndUndoesTheRest) {
  std::vector<std::string> calls;
  // Builds an Initialiser whose function logs +name on start and -name on stop, and returns ok
  // either way.
  auto step = [&](const std::string& name, bool ok) {
    return Initialiser{name, [&calls, name, ok](bool start) {
                         calls.push_back((start ? "+" : "-") + name);
                         return ok;
                       }};
  };
  SubsystemChain failing({step("record", true), step("classes", true), step("sound", false), step("toolbar", true)});
  EXPECT_FALSE(failing.Start());
  EXPECT_EQ(failing.Failed(), "sound");
  // sound fails while starting, so it is not stopped itself. The earlier steps are undone in
  // reverse, and toolbar is never reached.
  EXPECT_EQ(calls, (std::vector<std::string>{"+record", "+classes", "+sound", "-classes", "-record"}));

  calls.clear();
  SubsystemChain working({step("a", true), step("b", true)});
  EXPECT_TRUE(working.Start());
  // Stop undoes the steps in reverse order of Start.
  working.Stop();
  EXPECT_EQ(calls, (std::vector<std::string>{"+a", "+b", "-b", "-a"}));
}

}  // namespace
