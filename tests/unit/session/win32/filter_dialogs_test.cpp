// The Spam dialog, the group ignore dialog and the Why window in real
// controls under Wine, driven while they run modally: what they show is what
// they store.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "net/workers.h"
#include "session/group_ignore_settings.h"
#include "session/repeat_detector.h"
#include "session/win32/group_ignore_dialog.h"
#include "session/win32/spam_dialog.h"
#include "session/win32/why_window.h"
#include "tests/support/tcp_test_server.h"
#include "tests/unit/session/filters_fixture.h"
#include "tests/unit/session/held_reply_server.h"
#include "tests/unit/session/win32/window_test_support.h"

namespace {

using Names = std::vector<std::string>;

// Text longer than the 1100-byte buffer comes back cut short.
std::string Text(HWND dialog, int id) {
  char text[1100] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Sends the button's WM_COMMAND directly and synchronously, as the button itself would.
void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void SetCheck(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// "&Reload Now", then the dialog's messages until the load has ended (the
// button is disabled from the click until then).
void ReloadAndWait(HWND dialog) {
  Click(dialog, kGroupReloadId);
  // The Reload button is disabled from the click until the load ends. Its being enabled again is
  // what marks the end of the load.
  EXPECT_TRUE(PumpUntil([dialog] { return Enabled(dialog, kGroupReloadId); }, TestTcpServer::kWaitMs));
}

// The controls that start a load or change what it loads.
constexpr int kLoadControls[] = {kGroupReloadId, kGroupListId, kGroupVetoId, kGroupDaysId, IDOK};

class FilterDialogsTest : public FiltersTest {
 protected:
  HostWindow host_;
};

// The group ignore dialog against a local web server that holds its answer.
class GroupReloadDialogTest : public FilterDialogsTest {
 protected:
  // A failed connect is not retried. Counting the workers here lets TearDown check that the
  // reload's own worker has ended.
  void SetUp() override {
    FilterDialogsTest::SetUp();
    App().options.RetryConnect = 0;
    workersBefore_ = RunningWorkers();
  }
  void TearDown() override {
    EXPECT_TRUE(PumpUntil([this] { return RunningWorkers() == workersBefore_; }, TestTcpServer::kWaitMs))
        << "the reload's worker ended";
    FilterDialogsTest::TearDown();
  }
  // Each list line is name, time as 8 hex digits and reason. The time is the fixture clock's, so
  // every entry is fresh.
  std::string Entry(const std::string& name) const {
    return FormatString("%s,0x%08x,floods\r\n", name.c_str(), static_cast<unsigned>(clock_.unixSeconds));
  }
  std::string Reply(const std::string& body) const { return "HTTP/1.0 200 OK\r\n\r\n" + body; }
  // What a dialog showed in the middle of a load.
  struct Loading {
    std::string status;
    std::vector<int> enabled;  // the load controls that were enabled
  };
  // Records the status text and which load controls are enabled, so a test can check the dialog's
  // state in the middle of a load.
  static Loading LoadingShown(HWND dialog) {
    Loading shown{Text(dialog, kGroupStatusId), {}};
    for (int id : kLoadControls)
      if (Enabled(dialog, id)) shown.enabled.push_back(id);
    return shown;
  }

  SocketLibraryForTest sockets_;
  int workersBefore_ = 0;
};

TEST_F(GroupReloadDialogTest, AnswersWhileTheServerHoldsAndShowsTheListAtTheEnd) {
  Configure(nullptr);
  // The server holds its reply until Release, which keeps the load running while the dialog is
  // examined.
  HeldReplyServer server(Reply(Entry("spammer") + Entry("flooder")));
  ASSERT_TRUE(server.Listening());
  const std::string address = server.Address("/lame.txt");
  bool asked = false, ended = false;
  Loading during;
  std::string done;
  Names listed;
  std::vector<int> enabledAfter;
  // DriveNextDialog runs the callback against the next dialog while that dialog runs modally, so
  // its controls can be read and changed.
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kGroupListId, address.c_str());
    Click(dialog, kGroupReloadId);
    // The click has returned and the dialog's messages run while the server holds.
    asked = PumpUntil([&] { return server.Asked() == 1 && Text(dialog, kGroupStatusId) == "opened http"; });
    during = LoadingShown(dialog);
    Click(dialog, kGroupReloadId);  // ignored while the load runs
    Click(dialog, IDOK);            // so is Enter
    server.Release();
    ended = PumpUntil([&] { return Text(dialog, kGroupStatusId) == "Done OK"; }, TestTcpServer::kWaitMs);
    // After "Done OK" the dialog's remaining messages are pumped so that the name list can fill.
    PumpMessages(50);
    listed = ListTexts(GetDlgItem(dialog, kGroupNamesId));
    enabledAfter = LoadingShown(dialog).enabled;
    Click(dialog, IDOK);
  });
  RunGroupIgnoreDialog(host_.Handle(), *filters_, IniFile(Ini()), host_.Handle());
  EXPECT_TRUE(asked);
  EXPECT_EQ(during.status, "opened http");
  EXPECT_EQ(during.enabled, std::vector<int>{}) << "Reload Now, the sources, the days and Close are off";
  EXPECT_TRUE(ended);
  // The names come back sorted, although the reply lists spammer first.
  EXPECT_EQ(listed, (Names{"flooder", "spammer"}));
  // After the load, every load control is enabled again, in the order of kLoadControls.
  EXPECT_EQ(enabledAfter, std::vector<int>(std::begin(kLoadControls), std::end(kLoadControls)));
  EXPECT_TRUE(server.WaitServed(1));
  EXPECT_EQ(server.Asked(), 1) << "one load for the clicks";
}

TEST_F(GroupReloadDialogTest, ClosingDuringALoadIsSafeAndTheLoadGoesOn) {
  Configure(nullptr);
  HeldReplyServer server(Reply(Entry("spammer")));
  ASSERT_TRUE(server.Listening());
  const std::string address = server.Address("/lame.txt");
  // Closed with Escape (Cancel) while the server holds.
  bool asked = false;
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kGroupListId, address.c_str());
    Click(dialog, kGroupReloadId);
    asked = PumpUntil([&] { return server.Asked() == 1; });
    // Cancel mid-load closes the dialog, but the fields are stored and the worker goes on.
    Click(dialog, IDCANCEL);
  });
  RunGroupIgnoreDialog(host_.Handle(), *filters_, IniFile(Ini()), host_.Handle());
  ASSERT_TRUE(asked);
  EXPECT_EQ(RunningWorkers(), workersBefore_ + 1) << "the load still runs";
  EXPECT_EQ(CurrentGroupIgnoreSettings().sources.list, address) << "closing stored the fields";

  // Opened again while it runs, the dialog follows that load instead of
  // starting another.
  Loading during;
  bool ended = false;
  Names listed;
  DriveNextDialog([&](HWND dialog) {
    // The reopened dialog shows the running load's status with its load controls off. Its Reload
    // click therefore starts no second request.
    during = LoadingShown(dialog);
    Click(dialog, kGroupReloadId);
    server.Release();
    ended = PumpUntil([&] { return Text(dialog, kGroupStatusId) == "Done OK"; }, TestTcpServer::kWaitMs);
    PumpMessages(50);
    listed = ListTexts(GetDlgItem(dialog, kGroupNamesId));
    SendMessageA(dialog, WM_CLOSE, 0, 0);  // the close box
  });
  RunGroupIgnoreDialog(host_.Handle(), *filters_, IniFile(Ini()), host_.Handle());
  EXPECT_EQ(during.status, "opened http");
  EXPECT_EQ(during.enabled, std::vector<int>{});
  EXPECT_TRUE(ended);
  EXPECT_EQ(listed, Names{"spammer"});
  EXPECT_TRUE(server.WaitServed(1));
  EXPECT_EQ(server.Asked(), 1);
}

TEST_F(GroupReloadDialogTest, TheOwnerClosingDuringALoadLeavesTheLoadToEnd) {
  Configure(nullptr);
  HeldReplyServer server(Reply(Entry("spammer")));
  ASSERT_TRUE(server.Listening());
  const std::string address = server.Address("/lame.txt");
  auto owner = std::make_unique<HostWindow>();
  bool asked = false;
  int loadsAtClose = 0;
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kGroupListId, address.c_str());
    Click(dialog, kGroupReloadId);
    asked = PumpUntil([&] { return server.Asked() == 1; });
    // Exactly one worker above the baseline belongs to this dialog's load.
    loadsAtClose = RunningWorkers() - workersBefore_;
    // Destroying the owner takes the modal dialog with it while the server still holds the reply.
    DestroyWindow(owner->Handle());  // the main window closes, and its dialog with it
  });
  RunGroupIgnoreDialog(owner->Handle(), *filters_, IniFile(Ini()), owner->Handle());
  ASSERT_TRUE(asked);
  EXPECT_EQ(loadsAtClose, 1) << "the dialog closed in the middle of its load";
  // Until the reply arrives nothing is ignored. After it arrives, the finished load's list is
  // applied even though no dialog is left.
  EXPECT_FALSE(filters_->IsGroupIgnored("spammer"));
  server.Release();
  // The worker ends without the dialog; its statuses are dropped, its list kept.
  EXPECT_TRUE(PumpUntil([this] { return RunningWorkers() == workersBefore_; }, TestTcpServer::kWaitMs));
  EXPECT_TRUE(filters_->IsGroupIgnored("spammer"));
}

TEST_F(FilterDialogsTest, SpamDialogShowsAndStoresEverySetting) {
  // Each of these stored values is checked below against what the dialog shows. floodLine is not
  // shown at all.
  Configure([](SpamSettings& s) {
    s.igDays = kNoAutoIgnore;
    s.entropy = 2;
    s.stripReps = kRepsDuplicates;
    s.perm = "cheap pills";
    s.floodLine = 8;
  });
  struct Shown {
    std::string time, days, words, perm;
    bool igIll = false, duplicates = true, clones = true, medium = false, light = true;
  } shown;
  DriveNextDialog([&](HWND dialog) {
    // entropy 2 shows as the medium radio button. stripReps with only duplicates checks that box
    // and leaves clones off.
    shown = {Text(dialog, kSpamTimeId),   Text(dialog, kSpamIgDaysId), Text(dialog, kSpamWordsId),
             Text(dialog, kSpamPermId),   Checked(dialog, kSpamIgIllId), Checked(dialog, kSpamDuplicatesId),
             Checked(dialog, kSpamClonesId), Checked(dialog, kSpamEntropyMediumId),
             Checked(dialog, kSpamEntropyLightId)};
    SetDlgItemTextA(dialog, kSpamTimeId, "30");
    SetDlgItemTextA(dialog, kSpamIgDaysId, "4");
    SetDlgItemTextA(dialog, kSpamWordsId, "buy now,%USER%");
    SetCheck(dialog, kSpamIgIllId, false);
    SetCheck(dialog, kSpamStripDiceId, true);
    SetCheck(dialog, kSpamClonesId, true);
    SetCheck(dialog, kSpamBeepId, false);
    // The strong radio button is stored as entropy 3.
    CheckRadioButton(dialog, kSpamEntropyOffId, kSpamEntropyStrongId, kSpamEntropyStrongId);
    Click(dialog, IDOK);
  });
  EXPECT_TRUE(RunSpamDialog(host_.Handle(), *filters_, IniFile(Ini())));
  EXPECT_EQ(shown.time, "15");
  EXPECT_EQ(shown.days, "") << "no auto-ignore";
  EXPECT_EQ(shown.words, kDefaultSpamWords);
  EXPECT_EQ(shown.perm, "cheap pills");
  EXPECT_TRUE(shown.igIll);
  EXPECT_TRUE(shown.duplicates);
  EXPECT_FALSE(shown.clones);
  EXPECT_TRUE(shown.medium);
  EXPECT_FALSE(shown.light);

  // Checks both the live settings and the settings read back from the ini file, so OK must update
  // both.
  for (const SpamSettings& s : {filters_->Settings(), LoadSpamSettings(IniFile(Ini()))}) {
    EXPECT_EQ(s.time, 30);
    EXPECT_EQ(s.igDays, 4);
    EXPECT_EQ(s.words, "buy now,%USER%");
    EXPECT_EQ(s.perm, "cheap pills");
    EXPECT_FALSE(s.igIll);
    EXPECT_TRUE(s.stripDice);
    EXPECT_EQ(s.stripReps, kRepsDuplicates | kRepsClones);
    EXPECT_FALSE(s.beep);
    // show is not changed in the dialog and stays on.
    EXPECT_TRUE(s.show);
    EXPECT_EQ(s.entropy, 3);
    EXPECT_EQ(s.floodLine, 8) << "kept though not shown";
  }

  // Cancel changes nothing.
  DriveNextDialog([](HWND dialog) {
    SetDlgItemTextA(dialog, kSpamTimeId, "5");
    SetDlgItemTextA(dialog, kSpamIgDaysId, "");
    Click(dialog, IDCANCEL);
  });
  // Cancel returns false and leaves both the live settings and the stored settings as they were.
  EXPECT_FALSE(RunSpamDialog(host_.Handle(), *filters_, IniFile(Ini())));
  EXPECT_EQ(filters_->Settings().time, 30);
  EXPECT_EQ(LoadSpamSettings(IniFile(Ini())).igDays, 4);

  // An emptied days field stores "no auto-ignore".
  DriveNextDialog([](HWND dialog) {
    SetDlgItemTextA(dialog, kSpamIgDaysId, "");
    Click(dialog, IDOK);
  });
  EXPECT_TRUE(RunSpamDialog(host_.Handle(), *filters_, IniFile(Ini())));
  EXPECT_EQ(LoadSpamSettings(IniFile(Ini())).igDays, kNoAutoIgnore);
}

TEST_F(FilterDialogsTest, GroupIgnoreDialogStoresItsFieldsAndReloads) {
  Configure(nullptr);
  EnterRoom({"spammer", "bystander"});
  const std::string today = FormatString("0x%08x", static_cast<unsigned>(clock_.unixSeconds));
  // An entry 40 days old is older than the 30 days set in the dialog, so stale is dropped.
  const std::string old = FormatString("0x%08x", static_cast<unsigned>(clock_.unixSeconds - 40 * 86400));
  // saint is dropped by the veto file in never.txt. spammer, being fresh and not vetoed, is the
  // only name kept.
  const std::string list = dir_.Write("lame.txt", "# the lame list\r\nspammer," + today + ",floods\r\nsaint," + today +
                                                      ",x\r\npal," + today + ",x\r\nstale," + old + ",x\r\n");
  const std::string veto = dir_.Write("never.txt", "saint,good,soul\r\n");
  std::string status, failedStatus;
  Names listed, afterFailure;
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kGroupListId, list.c_str());
    SetDlgItemTextA(dialog, kGroupVetoId, veto.c_str());
    SetDlgItemTextA(dialog, kGroupDaysId, "30");
    SetCheck(dialog, kGroupAutoId, true);
    ReloadAndWait(dialog);
    status = Text(dialog, kGroupStatusId);
    listed = ListTexts(GetDlgItem(dialog, kGroupNamesId));
    // A list that cannot be read keeps the one loaded.
    SetDlgItemTextA(dialog, kGroupListId, dir_.File("gone.txt").c_str());
    ReloadAndWait(dialog);
    failedStatus = Text(dialog, kGroupStatusId);
    afterFailure = ListTexts(GetDlgItem(dialog, kGroupNamesId));
    SetDlgItemTextA(dialog, kGroupListId, list.c_str());
    // Days changed after the loads are still stored when OK closes the dialog.
    SetDlgItemTextA(dialog, kGroupDaysId, "45");
    Click(dialog, IDOK);
  });
  RunGroupIgnoreDialog(host_.Handle(), *filters_, IniFile(Ini()), host_.Handle());
  EXPECT_EQ(status, "Done OK");
  EXPECT_EQ(listed, Names{"spammer"}) << "the buddy, the never-ignored and the stale are not kept";
  EXPECT_EQ(failedStatus, "Failed to open ignore list.");
  EXPECT_EQ(afterFailure, Names{"spammer"});
  EXPECT_TRUE(filters_->IsGroupIgnored("spammer"));
  // The group-ignored user leaves the room's user list, while the other user stays.
  EXPECT_FALSE(users_.Contains("spammer")) << "a kept user leaves the room's list";
  EXPECT_TRUE(users_.Contains("bystander"));

  GroupIgnoreSettings stored = CurrentGroupIgnoreSettings();
  EXPECT_EQ(stored.sources.list, list) << "closing stores the fields";
  EXPECT_EQ(stored.sources.veto, veto);
  EXPECT_EQ(stored.days, 45);
  EXPECT_TRUE(stored.autoload);
  IniFile ini(Ini());
  // The same fields are written to the Options section under GrpIgnList, GrpIgnDays and
  // GrpIgnAuto.
  EXPECT_EQ(ini.ReadString("Options", "GrpIgnList", "", 1024), list);
  EXPECT_EQ(ini.ReadInt("Options", "GrpIgnDays", 0), 45);
  EXPECT_EQ(ini.ReadInt("Options", "GrpIgnAuto", 0), 1);

  // Opened again, it shows what was stored and the list loaded.
  std::string shownList, shownDays;
  Names shownNames;
  bool shownAuto = false;
  DriveNextDialog([&](HWND dialog) {
    shownList = Text(dialog, kGroupListId);
    shownDays = Text(dialog, kGroupDaysId);
    shownAuto = Checked(dialog, kGroupAutoId);
    shownNames = ListTexts(GetDlgItem(dialog, kGroupNamesId));
    Click(dialog, IDCANCEL);
  });
  RunGroupIgnoreDialog(host_.Handle(), *filters_, IniFile(Ini()), host_.Handle());
  EXPECT_EQ(shownList, list);
  EXPECT_EQ(shownDays, "45");
  EXPECT_TRUE(shownAuto);
  EXPECT_EQ(shownNames, Names{"spammer"});
}

TEST_F(FilterDialogsTest, WhyWindowExplainsAndTakesTheIgnoreBack) {
  Configure(nullptr);
  ShowWhyWindow(host_.Handle(), *filters_);
  // With nobody auto-ignored yet, the Why window only shows a message box with kNoAutoIgnoreYet.
  ASSERT_EQ(answers_.Questions().size(), 1u);
  EXPECT_EQ(answers_.Questions()[0].text, kNoAutoIgnoreYet);
  EXPECT_EQ(answers_.Questions()[0].title, "Why");

  EnterRoom({});
  Arrive("lurer");
  // The bait line auto-ignores lurer, which gives the Why window a user and a line to show.
  ASSERT_EQ(filters_->FilterLine("lurer", "click my pics"), FilterVerdict::AutoIgnored);
  std::string shown, caption;
  DriveNextDialog([&](HWND dialog) {
    shown = Text(dialog, kWhyTextId);
    char title[32] = {};
    GetWindowTextA(dialog, title, sizeof title);
    caption = title;
    Click(dialog, IDOK);
  });
  ShowWhyWindow(host_.Handle(), *filters_);
  EXPECT_EQ(caption, "Why");
  EXPECT_EQ(shown, "lurer was ignored for saying: click my pics");
  EXPECT_TRUE(filters_->Ignores().Contains("lurer")) << "closing takes nothing back";

  // The unignore button lifts the ignore and puts lurer back in the room's list. It also posts a
  // notice line.
  DriveNextDialog([](HWND dialog) { Click(dialog, kWhyUnignoreId); });
  ShowWhyWindow(host_.Handle(), *filters_);
  EXPECT_FALSE(filters_->Ignores().Contains("lurer"));
  EXPECT_TRUE(users_.Contains("lurer"));
  EXPECT_EQ(notices_.lines.back(), "lurer was yanked back from iggyland.");
}

}  // namespace
