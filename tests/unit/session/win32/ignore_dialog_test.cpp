// The ignore dialog in real controls under Wine, driven from a timer while it
// runs modally.
#include "session/win32/ignore_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "session/ignore_import.h"
#include "tests/unit/session/filters_fixture.h"
#include "tests/unit/session/win32/window_test_support.h"

namespace {

using Names = std::vector<std::string>;

// Runs the modal ignore dialog against real controls and checks what it shows, what it stores in
// the filters, the options and the INI file, and what it asks. RunIgnoreDialog does not return
// until the dialog closes, so Run starts a timer with no window before the call. StepTimer fires
// from the dialog's own message loop, runs the test's steps held in g_steps, and then presses OK.
// The steps only copy values into locals, and the checks run after the dialog has returned.
std::function<void(HWND)> g_steps;
// Fires every 20 ms, and ticks that come before the dialog is active return at once. "#32770" is
// the standard dialog class. The timer is killed before the steps run, so a step that pumps
// messages, such as one that shows a message box, cannot start the steps a second time.
void CALLBACK StepTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = GetActiveWindow();
  char cls[16] = {};
  GetClassNameA(dialog, cls, sizeof cls);
  if (std::string(cls) != "#32770") return;
  KillTimer(nullptr, id);
  g_steps(dialog);
}

// Sends BN_CLICKED straight to the dialog procedure with no control handle in lParam.
void Click(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::string Text(HWND dialog, int id) {
  char text[300] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

Names DropDown(HWND dialog) { return ComboTexts(GetDlgItem(dialog, kIgnoreNameId)); }

class IgnoreDialogTest : public FiltersTest {
 protected:
  // Returns the day count that RunIgnoreDialog yields. The wrapper presses OK after the test's
  // steps, and that press is what ends the modal loop.
  int Run(const std::string& name, int days, std::function<void(HWND)> steps) {
    g_steps = [steps](HWND dialog) {
      steps(dialog);
      Click(dialog, IDOK);
    };
    SetTimer(nullptr, 0, 20, StepTimer);
    return RunIgnoreDialog(host_.Handle(), *filters_, name, days);
  }
  HostWindow host_;
};

TEST_F(IgnoreDialogTest, AddsRemovesAndSavesOnClose) {
  Configure(nullptr);
  std::string initialName, initialDays, count, afterRemove;
  Names listed;
  int days = Run("spammer", 7, [&](HWND dialog) {
    initialName = Text(dialog, kIgnoreNameId);
    initialDays = Text(dialog, kIgnoreDaysId);
    SetDlgItemTextA(dialog, kIgnoreDaysId, "3");
    Click(dialog, kIgnoreAddId);
    SetDlgItemTextA(dialog, kIgnoreNameId, "another");
    Click(dialog, kIgnoreAddId);
    listed = ListTexts(GetDlgItem(dialog, kIgnoreListId));
    count = Text(dialog, kIgnoreCountId);
    SendDlgItemMessageA(dialog, kIgnoreListId, LB_SETCURSEL, 0, 0);  // "another" (sorted)
    // LBN_DBLCLK on the selected row removes that entry, so the count drops from 2 to 1 and only
    // "spammer" is left to be saved.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIgnoreListId, LBN_DBLCLK), 0);
    afterRemove = Text(dialog, kIgnoreCountId);
  });
  EXPECT_EQ(initialName, "spammer");
  EXPECT_EQ(initialDays, "7");
  EXPECT_EQ(listed, (Names{"another", "spammer"}));
  EXPECT_EQ(count, "Number of users ignored: 2");
  EXPECT_EQ(afterRemove, "Number of users ignored: 1");
  // OK returns the days field as edited (3, not the 7 passed in) and stores it as ExpireIgnore
  // both in memory and in the INI file.
  EXPECT_EQ(days, 3);
  EXPECT_EQ(App().options.ExpireIgnore, 3);
  EXPECT_EQ(IniFile(Ini()).ReadInt("Options", "ExpireIgnore", 0), 3);
  EXPECT_EQ(notices_.sounds, (std::vector<int>{kIgnoreSound, kIgnoreSound}));
  EXPECT_TRUE(notices_.lines.empty());  // the dialog's ignores are not reported
  // Saved on close: a restart finds the ignore for 3 days.
  EXPECT_FALSE(filters_->Ignores().Changed());
  // A fresh ChatFilters over the same storage shows the save happened: it finds one entry whose
  // expiry is the fixture clock plus 3 × 86400 seconds.
  ChatFilters restarted(*storage_);
  restarted.LoadIgnores(clock_.unixSeconds);
  ASSERT_EQ(restarted.Ignores().Size(), 1u);
  EXPECT_EQ(restarted.Ignores().Entries()[0].expiry, static_cast<uint32_t>(clock_.unixSeconds + 3 * 86400));
}

TEST_F(IgnoreDialogTest, ImportsNamesIntoTheBoxAndWarnsOfJunk) {
  Configure(nullptr);
  filters_->IgnoreUser("known", 5, kIgnoreQuiet);
  // Mixes entries under a section header with a plain comma-separated line; the names taken are
  // alpha, known, beta and gamma, in file order.
  std::string good = dir_.Write("list.txt", "[Ignore]\r\n0=alpha,0x6553f100\r\n1=known,0xffffffff\r\nbeta, gamma\r\n");
  // A 40-character line sits between two names. The import keeps delta, stops at the long line
  // with a warning, and never reaches epsilon.
  std::string junk = dir_.Write("junk.txt", "delta\r\n" + std::string(40, 'z') + "\r\nepsilon\r\n");
  Names imported, afterSkip, afterJunk, listed;
  Run("", 2, [&](HWND dialog) {
    Click(dialog, kIgnoreImportId);  // no file name
    SetDlgItemTextA(dialog, kIgnoreFileId, dir_.File("missing.txt").c_str());
    Click(dialog, kIgnoreImportId);
    SetDlgItemTextA(dialog, kIgnoreFileId, good.c_str());
    Click(dialog, kIgnoreImportId);
    imported = DropDown(dialog);
    Click(dialog, kIgnoreSkipKnownId);
    afterSkip = DropDown(dialog);
    SetDlgItemTextA(dialog, kIgnoreFileId, junk.c_str());
    Click(dialog, kIgnoreImportId);
    afterJunk = DropDown(dialog);
    // Add after the imports puts every drop-down name on the list, which is sorted and still holds
    // the earlier "known".
    Click(dialog, kIgnoreAddId);
    listed = ListTexts(GetDlgItem(dialog, kIgnoreListId));
  });
  EXPECT_EQ(imported, (Names{"alpha", "known", "beta", "gamma"}));
  EXPECT_EQ(afterSkip, (Names{"alpha", "beta", "gamma"}));
  EXPECT_EQ(afterJunk, (Names{"alpha", "beta", "gamma", "delta"}));
  EXPECT_EQ(listed, (Names{"alpha", "beta", "delta", "gamma", "known"}));
  // Three prompts arrive in order: the missing file name, the file that fails to open (its path on
  // a second line), and the junk warning. The good file raises none.
  std::vector<platform::Question> questions = answers_.Questions();
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0].text, "You need to enter a filename");
  EXPECT_EQ(questions[1].text, "File open failed\n" + dir_.File("missing.txt"));
  EXPECT_EQ(questions[2].text, kImportInvalidData);
  EXPECT_EQ(questions[2].title, "warning");
}

TEST_F(IgnoreDialogTest, RemoveAllAsksFirst) {
  Configure(nullptr);
  filters_->IgnoreUser("one", 5, kIgnoreQuiet);
  filters_->IgnoreUser("two", 5, kIgnoreQuiet);
  std::string afterNo, afterYes;
  Run("", 1, [&](HWND dialog) {
    Click(dialog, kIgnoreRemoveAllId);  // the script answers No
    afterNo = Text(dialog, kIgnoreCountId);
    // Replaces the scripted No with an answerer that always says Yes, so the second Remove All
    // goes through.
    platform::SetAnswerer([](const platform::Question&) { return platform::Answer::Yes; });
    Click(dialog, kIgnoreRemoveAllId);
    afterYes = Text(dialog, kIgnoreCountId);
  });
  EXPECT_EQ(afterNo, "Number of users ignored: 2");
  EXPECT_EQ(afterYes, "Number of users ignored: 0");
  // A restart that finds nothing shows that Remove All also saved the empty list.
  ChatFilters restarted(*storage_);
  restarted.LoadIgnores(clock_.unixSeconds);
  EXPECT_EQ(restarted.Ignores().Size(), 0u);
}

}  // namespace
