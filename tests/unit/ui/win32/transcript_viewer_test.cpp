// The transcript viewer window, in-process over the real rich edit control: a
// large transcript loads in pieces while the window goes on taking messages;
// closing or clearing the viewer, or closing the window that owns it, in the
// middle of a load is safe; a second request meanwhile is refused; only a
// whole load is stored as the last transcript; files too large are refused;
// and nothing a file embeds becomes an object or a link in the display.
#include "ui/win32/transcript_viewer.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <richole.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/settings.h"
#include "core/transcript_load.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/ui/win32/control_reading.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/display_ids.h"
#include "ui/win32/display_library_win32.h"

namespace {

constexpr UINT_PTR kWatchId = 0x7E57;

// Posts a message to `target` when the watched display is first asked for an
// insertion while a transcript is loading, before the insertion runs.
struct InsertionTrigger {
  HWND target = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  bool posted = false;
};

LRESULT CALLBACK WatchInsertions(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto& watch = *reinterpret_cast<InsertionTrigger*>(data);
  if (message == EM_STREAMIN && !watch.posted && TranscriptViewerLoading())
    watch.posted = PostMessageA(watch.target, watch.message, watch.wParam, 0) != 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, WatchInsertions, kWatchId);
  return DefSubclassProc(window, message, wParam, lParam);
}

class TranscriptViewer : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(LoadDisplayLibrary("").kind, DisplayKind::RichEdit3);
    SetCurrentStyles(LoadStyleScheme(MainIni(), 0, false));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewerTestMain";
    RegisterClassA(&wc);
    main_ = CreateWindowExA(0, "ViewerTestMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(main_);
    App().mainWindow = main_;  // the viewer's owner, as in the program
  }
  void TearDown() override {
    if (HWND viewer = TranscriptViewerWindow()) DestroyWindow(viewer);
    if (IsWindow(main_)) DestroyWindow(main_);
    AppTest::TearDown();
  }

  // Takes and dispatches messages, one at a time, until `done` or `ms` have passed.
  static bool PumpUntil(const std::function<bool()>& done, DWORD ms = 20000) {
    DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > ms) return false;
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      }
    }
    return true;
  }
  static void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
  }

  // Opens `path` in the viewer and waits until its load has ended.
  void View(const std::string& path) {
    OpenTranscriptViewer(SW_SHOWNORMAL, path);
    ASSERT_TRUE(TranscriptViewerWindow());
    ASSERT_TRUE(PumpUntil([] { return !TranscriptViewerLoading(); }));
    FlushDisplay(Shown());
  }
  static HWND Shown() { return GetDlgItem(TranscriptViewerWindow(), IDC_VIEWER_DISPLAY); }
  static std::string Text(HWND control) { return ControlText(control); }
  // A Corvelle transcript of `lines` lines, about 100 bytes each.
  std::string WriteLargeTranscript(const std::string& name, int lines) {
    std::string file = "{\\rtf1 bgcolor=FFFFFF\\par\r\n{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}"
                       "{\\colortbl ;\\red200\\green0\\blue0;}\r\n";
    for (int i = 0; i < lines; ++i)
      file += "{\\plain\\f0\\fs20\\cf1 line " + std::to_string(i) + " of a long transcript, kept for reading}\\par\r\n";
    file += "}}";
    return dir_.Write(name, file);
  }

  HWND main_ = nullptr;
};

// Every way of ending the viewer's work while a large transcript loads, asked
// for when the display is about to insert a piece of the file: the viewer's
// close box, File > Close, File > Clear, and the main window closing. Nothing
// is torn down under a running insertion, the load ends with the window or is
// dropped by the clear, and the unfinished file is not stored.
TEST_F(TranscriptViewer, ClosingOrClearingDuringALoadIsSafe) {
  std::string small = WriteLargeTranscript("small.cvt", 3);
  std::string large = WriteLargeTranscript("large.cvt", 3000);
  enum class Then { ViewerGone, ViewerEmpty, MainGone };
  const struct {
    const char* name;
    bool toMain;
    UINT message;
    WPARAM wParam;
    Then then;
  } rows[] = {
      {"close box", false, WM_CLOSE, 0, Then::ViewerGone},
      {"File > Close", false, WM_COMMAND, IDM_VIEWER_CLOSE, Then::ViewerGone},
      {"File > Clear", false, WM_COMMAND, IDM_VIEWER_CLEAR, Then::ViewerEmpty},
      {"main window closes", true, WM_CLOSE, 0, Then::MainGone},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (!IsWindow(main_)) {
      main_ = CreateWindowExA(0, "ViewerTestMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
      App().mainWindow = main_;
    }
    View(small);
    HWND viewer = TranscriptViewerWindow(), shown = Shown();
    ASSERT_EQ(ReadIniString("Options", "Transcript", ""), small);
    InsertionTrigger watch{row.toMain ? main_ : viewer, row.message, row.wParam};
    ASSERT_TRUE(SetWindowSubclass(shown, WatchInsertions, kWatchId, reinterpret_cast<DWORD_PTR>(&watch)));
    OpenTranscriptViewer(SW_SHOWNORMAL, large);
    switch (row.then) {
      case Then::ViewerGone:
        ASSERT_TRUE(PumpUntil([viewer] { return !IsWindow(viewer); }));
        EXPECT_EQ(TranscriptViewerWindow(), nullptr);
        break;
      case Then::ViewerEmpty:
        ASSERT_TRUE(PumpUntil([] { return !TranscriptViewerLoading(); }));
        PumpFor(300);  // nothing of the dropped load arrives afterwards
        EXPECT_EQ(Text(shown).size(), 0u);
        EXPECT_EQ(TranscriptViewerWindow(), viewer);
        RemoveWindowSubclass(shown, WatchInsertions, kWatchId);
        break;
      case Then::MainGone:
        ASSERT_TRUE(PumpUntil([this, viewer] { return !IsWindow(main_) && !IsWindow(viewer); }));
        EXPECT_EQ(TranscriptViewerWindow(), nullptr);
        break;
    }
    EXPECT_TRUE(watch.posted);
    EXPECT_FALSE(TranscriptViewerLoading());
    EXPECT_EQ(ReadIniString("Options", "Transcript", ""), small);
  }
}

// A transcript loads after the request returns, between the window's
// messages; another request meanwhile, by the program or by File > Open, is
// refused with "Transcript Busy", and the load goes on to its end, which is
// then stored.
TEST_F(TranscriptViewer, ASecondRequestDuringALoadIsRefusedAndTheLoadGoesOn) {
  std::string small = WriteLargeTranscript("small.cvt", 3);
  std::string large = WriteLargeTranscript("large.cvt", 2000);
  ScriptedAnswers answers;
  OpenTranscriptViewer(SW_SHOWNORMAL, large);
  ASSERT_TRUE(TranscriptViewerLoading());  // the file loads later, between the window's messages
  HWND shown = Shown();
  EXPECT_EQ(Text(shown).find("line 0 "), std::string::npos);
  OpenTranscriptViewer(SW_SHOWNORMAL, small);
  SendMessageA(TranscriptViewerWindow(), WM_COMMAND, IDM_VIEWER_OPEN, 0);
  ASSERT_EQ(answers.Questions().size(), 2u);
  for (const platform::Question& question : answers.Questions()) EXPECT_EQ(question.text, "Transcript Busy");
  ASSERT_TRUE(PumpUntil([] { return !TranscriptViewerLoading(); }, 60000));
  std::string text = Text(shown);
  EXPECT_EQ(text.substr(0, 12), "line 0 of a ");
  EXPECT_NE(text.find("line 1999 of a long transcript, kept for reading\r"), std::string::npos);
  EXPECT_EQ(text.find("Reading '"), std::string::npos);
  EXPECT_EQ(ReadIniString("Options", "Transcript", ""), large);
}

// A file that cannot be opened, a damaged file and a file too large to view
// leave the last transcript as it was; the viewer says what happened.
TEST_F(TranscriptViewer, AFailedLoadIsNotStored) {
  std::string good = WriteLargeTranscript("good.cvt", 5);
  std::string whole = dir_.Read("good.cvt");
  std::string damaged = dir_.Write("cut.cvt", whole.substr(0, whole.find("line 3 ")));
  std::string large = dir_.Write("large.cvt", "");
  std::filesystem::resize_file(large, kMaxTranscriptBytes + 1);  // sparse: no disk, and never read
  View(good);
  ASSERT_EQ(ReadIniString("Options", "Transcript", ""), good);
  const struct {
    std::string path;
    std::string shows;
    bool asks;
  } rows[] = {
      {dir_.File("missing.cvt"), "Reading '" + dir_.File("missing.cvt") + "' ...", true},
      {damaged, "errors in view transcript, read ", false},
      {large, "*** " + large + " is too large to view", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    ScriptedAnswers answers;
    View(row.path);
    EXPECT_NE(Text(Shown()).find(row.shows), std::string::npos) << Text(Shown());
    ASSERT_EQ(answers.Questions().size(), row.asks ? 1u : 0u);
    if (row.asks) {
      EXPECT_EQ(answers.Questions()[0].text, "File open failed\n" + row.path);
    }
    EXPECT_EQ(ReadIniString("Options", "Transcript", ""), good);
  }
}

// An RTF file with an embedded object, pictures, a link field and other
// embedded parts shows its text and formats only: no object, no link.
TEST_F(TranscriptViewer, NothingAFileEmbedsBecomesAnObjectOrALink) {
  std::string dib = "28000000020000000200000001001800000000001000000000000000000000000000000000000000"
                    "0000ff0000ff00000000ff0000ff0000";
  std::string file =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red0\\green0\\blue255;}"
      "\\f0\\fs24 before {\\cf1\\b bold blue} "
      "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw100\\objh100{\\*\\objdata 0105000002000000}"
      "{\\result{\\pict\\dibitmap0\\picw2\\pich2 " + dib + "}}}"
      "{\\pict\\dibitmap0\\picw2\\pich2 " + dib + "}"
      "{\\*\\shppict{\\pict\\dibitmap0\\picw2\\pich2 " + dib + "}}"
      "{\\field{\\*\\fldinst HYPERLINK \"file:///c:/windows/system32/calc.exe\"}{\\fldrslt run me}}"
      " after\\par}";
  std::string path = dir_.Write("embedded.rtf", file);
  View(path);
  HWND shown = Shown();
  EXPECT_EQ(ObjectCount(shown), 0);
  std::string text = Text(shown);
  EXPECT_EQ(text.substr(0, 24), "before bold blue  after\r");
  FINDTEXTEXA find{{0, -1}, "bold", {0, 0}};
  LONG at = static_cast<LONG>(SendMessageA(shown, EM_FINDTEXTEX, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&find)));
  ASSERT_GE(at, 0);
  LONG length = GetWindowTextLengthA(shown);
  for (LONG i = 0; i < length; ++i) {
    SendMessageA(shown, EM_SETSEL, i, i + 1);
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    SendMessageA(shown, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    EXPECT_EQ(cf.dwEffects & CFE_LINK, 0u) << "at " << i;
    if (i == at) {
      EXPECT_EQ(cf.crTextColor, 0xFF0000u);
      EXPECT_NE(cf.dwEffects & CFE_BOLD, 0u);
    }
  }
  EXPECT_EQ(ReadIniString("Options", "Transcript", ""), path);
}

}  // namespace
