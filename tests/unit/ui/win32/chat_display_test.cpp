// The chat displays over the real controls, in-process: lines read back with
// their character formats, every kind of the fallback chain, trimming, pausing,
// link clicks, lines from workers, transcripts through the viewer, and
// screenshots of the styles in the three schemes.
#include "ui/win32/chat_display.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <richole.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/display_transcript.h"
#include "core/settings.h"
#include "core/startup_settings.h"
#include "net/connection_slots.h"
#include "platform/files.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/ui/win32/control_reading.h"
#include "ui/win32/display_ids.h"
#include "ui/win32/display_library_win32.h"
#include "ui/win32/display_picture.h"
#include "ui/win32/smiley_menu.h"
#include "ui/win32/transcript_viewer.h"

namespace {

const std::string E = "\x1B[";

std::vector<NMHDR> g_notices;
std::vector<CHARRANGE> g_links;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    g_notices.push_back(*header);
    if (header->code == EN_LINK) g_links.push_back(reinterpret_cast<ENLINK*>(lParam)->chrg);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class ChatDisplay : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    riched20_ = LoadLibraryA("RICHED20.DLL");
    riched32_ = LoadLibraryA("RICHED32.DLL");
    ASSERT_TRUE(riched20_);
    SetCurrentStyles(LoadStyleScheme(MainIni(), 0, false));
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DisplayTestHost";
    RegisterClassA(&wc);
    host_ = CreateWindowExA(0, "DisplayTestHost", "display test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(host_);
    g_notices.clear();
    g_links.clear();
  }
  void TearDown() override {
    if (host_) DestroyWindow(host_);
    if (HWND viewer = TranscriptViewerWindow()) DestroyWindow(viewer);
    AppTest::TearDown();
  }

  HWND Make(DisplayKind kind, int id = kMainDisplayId) {
    HWND control = CreateDisplayOfKind(host_, id, WS_EX_CLIENTEDGE, static_cast<COLORREF>(-1), kind);
    if (control) {
      RECT r;
      GetClientRect(host_, &r);
      MoveWindow(control, 0, 0, r.right, r.bottom, TRUE);
    }
    return control;
  }

  static std::string Text(HWND control) { return ControlText(control); }

  // Takes the window messages until the transcript viewer's load has ended.
  static void PumpWhileLoading() {
    DWORD start = GetTickCount();
    while (TranscriptViewerLoading() && GetTickCount() - start < 10000) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    ASSERT_FALSE(TranscriptViewerLoading());
  }

  static CHARFORMAT2A FormatAt(HWND control, LONG position) {
    SendMessageA(control, EM_SETSEL, position, position + 1);
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    SendMessageA(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
  }

  // The position of `needle` in the control's text (CR LF counted as one).
  static LONG Find(HWND control, const char* needle) {
    FINDTEXTEXA find{{0, -1}, needle, {0, 0}};
    return static_cast<LONG>(SendMessageA(control, EM_FINDTEXTEX, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&find)));
  }

  HMODULE riched20_ = nullptr, riched32_ = nullptr;
  HWND host_ = nullptr;
};

TEST_F(ChatDisplay, LinesReadBackWithTheirCharacterFormats) {
  HWND control = Make(DisplayKind::RichEdit3);
  ASSERT_TRUE(control);
  ChatPrintLine(host_, ChatLine()
                           .Name("alice", " : ")
                           .Add(LineStyle::Chat, "plain " + E + "1mbold" + E + "x1m " + E + "38mred" + E + "m " + E +
                                                     "2m" + E + "4mboth" + E + "0m " + E + "fCourier New;14mcourier" +
                                                     E + "xfm " + E + "9msup" + E + "x9m www.link.org end")
                           .End());
  FlushDisplay(control);
  EXPECT_EQ(Text(control), "alice : plain bold red both courier sup www.link.org end\r\n");
  CharFormat name = StyleFormat(LineStyle::Name), chat = StyleFormat(LineStyle::Chat);
  const struct {
    const char* at;
    const char* face;
    LONG height;
    COLORREF colour;
    DWORD effects;  // of bold, italic, underline, superscript
  } rows[] = {
      {"alice", name.face, name.height, name.colour, 0},
      {"plain", chat.face, chat.height, chat.colour, 0},
      {"bold", chat.face, chat.height, chat.colour, CFE_BOLD},
      {"red", chat.face, chat.height, 0x0000FF, 0},
      {"both", chat.face, chat.height, chat.colour, CFE_ITALIC | CFE_UNDERLINE},
      {"courier", "Courier New", 280, chat.colour, 0},
      {"sup", chat.face, chat.height, chat.colour, CFE_SUPERSCRIPT},
      {"www.link", "Arial", 180, 0xFF0000, CFE_UNDERLINE},
      {"end", chat.face, chat.height, chat.colour, 0},
  };
  const DWORD kEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_SUPERSCRIPT;
  for (const auto& row : rows) {
    LONG at = Find(control, row.at);
    ASSERT_GE(at, 0) << row.at;
    CHARFORMAT2A cf = FormatAt(control, at + 1);
    EXPECT_STREQ(cf.szFaceName, row.face) << row.at;
    EXPECT_EQ(cf.yHeight, row.height) << row.at;
    EXPECT_EQ(cf.crTextColor, row.colour) << row.at;
    EXPECT_EQ(cf.dwEffects & kEffects, row.effects) << row.at;
  }
  // The link in its own look is found from the text under the mouse, and a
  // click on it reaches the parent with its range.
  LONG link = Find(control, "link.org");
  POINTL point{};
  SendMessageA(control, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), link);
  SendMessageA(control, EM_SETSEL, link, link);
  SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(point.x + 2, point.y + 4));
  ASSERT_EQ(g_links.size(), 1u);
  EXPECT_EQ(g_links[0].cpMin, Find(control, "www.link"));
  EXPECT_EQ(g_links[0].cpMax, Find(control, " end"));
}

TEST_F(ChatDisplay, EveryKindOfTheFallbackChainShowsTheLines) {
  const struct {
    DisplayKind kind;
    const char* className;
    bool styled;
  } rows[] = {{DisplayKind::RichEdit3, "RichEdit20A", true},
              {DisplayKind::RichEdit2, "RichEdit20A", true},
              {DisplayKind::RichEdit1, "RICHEDIT", true},
              {DisplayKind::PlainEdit, "Edit", false}};
  for (const auto& row : rows) {
    HWND control = Make(row.kind);
    ASSERT_TRUE(control) << row.className;
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    EXPECT_STREQ(name, row.className);
    EXPECT_EQ(DisplayKindOf(control), row.kind);
    ChatPrint(host_, LineStyle::Chat, "one " + E + "1mtwo" + E + "x1m :)\r\n");
    ChatPrint(host_, LineStyle::Error, "*** three\r\n");
    FlushDisplay(control);
    std::string text = Text(control);
    if (row.styled) {
      EXPECT_EQ(text, "one two J\r\n*** three\r\n") << row.className;
      EXPECT_TRUE(FormatAt(control, Find(control, "two")).dwEffects & CFE_BOLD) << row.className;
    } else {
      EXPECT_EQ(text, "one two :)\r\n*** three\r\n") << row.className;  // no styles, no smileys
    }
    EXPECT_EQ(FindDisplay(host_)->LineCount(), 2);
    DestroyWindow(control);
    EXPECT_EQ(FindDisplay(host_), nullptr);
    EXPECT_EQ(ChatPrintLine(host_, LineStyle::Text, "dropped", true), 0);  // a line for a display that is gone
  }
}

// With a code page in force that is not the system's ([Options] UseCodePage
// and CodePage 1251), the rich displays show the text as that code page's
// characters, whether the line came as UTF-8 or in the code page already, and
// the text's font carries the code page's character set.
TEST_F(ChatDisplay, TextShowsInTheCodePageInForce) {
  WriteIni("[Options]\r\nUseCodePage=0x1\r\nCodePage=0x4E3\r\n");
  ReadStartupSettings();
  ASSERT_EQ(App().codePage, 1251u);
  const std::wstring abc = L"\x0430\x0431\x0432";
  const struct {
    const char* name;
    std::string text;
  } lines[] = {{"code page 1251 bytes", "\xE0\xE1\xE2"}, {"UTF-8", "\xD0\xB0\xD0\xB1\xD0\xB2"}};
  for (DisplayKind kind : {DisplayKind::RichEdit3, DisplayKind::RichEdit2, DisplayKind::RichEdit1}) {
    HWND control = Make(kind);
    ASSERT_TRUE(control);
    for (const auto& line : lines) ChatPrint(host_, LineStyle::Chat, line.text + " " + line.name + "\r\n");
    FlushDisplay(control);
    std::wstring shown(256, L'\0');
    GETTEXTEX get{static_cast<DWORD>(shown.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
    shown.resize(static_cast<size_t>(
        SendMessageW(control, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(shown.data()))));
    EXPECT_EQ(shown, abc + L" code page 1251 bytes\r\n" + abc + L" UTF-8\r\n") << static_cast<int>(kind);
    EXPECT_EQ(FormatAt(control, 0).bCharSet, 204) << static_cast<int>(kind);
    DestroyWindow(control);
  }
}

TEST_F(ChatDisplay, TheLibraryChainFallsBackAndAFailedCreationAsks) {
  {
    ScriptedAnswers answers;
    DisplayLibraryChoice choice = LoadDisplayLibrary("-rNOSUCH.DLL");
    EXPECT_EQ(choice.library, "RICHED20.DLL");
    EXPECT_NE(choice.kind, DisplayKind::PlainEdit);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].title, "not found");
    HWND control = CreateDisplay(host_, kMainDisplayId, 0, static_cast<COLORREF>(-1));
    ASSERT_TRUE(control);
    EXPECT_EQ(DisplayKindOf(control), choice.kind);
    DestroyWindow(control);
  }
  {
    ScriptedAnswers answers;
    EXPECT_EQ(LoadDisplayLibrary("-r \"\"").kind, DisplayKind::PlainEdit);
    HWND control = CreateDisplay(host_, kMainDisplayId, 0, static_cast<COLORREF>(-1));
    EXPECT_EQ(DisplayKindOf(control), DisplayKind::PlainEdit);
    DestroyWindow(control);
    EXPECT_TRUE(answers.Questions().empty());
  }
  // A control that cannot be created: the user may try again; a refusal gives
  // the main display the plain edit control and other displays nothing.
  ASSERT_TRUE(UnregisterClassA("RICHEDIT", riched32_));
  ScriptedAnswers answers({platform::Answer::Ok, platform::Answer::Cancel, platform::Answer::Cancel});
  HWND main = CreateDisplayFrom(host_, kMainDisplayId, 0, static_cast<COLORREF>(-1), DisplayKind::RichEdit1);
  ASSERT_TRUE(main);
  EXPECT_EQ(DisplayKindOf(main), DisplayKind::PlainEdit);
  EXPECT_EQ(answers.Titles(), (std::vector<std::string>{"Window Creation Failed", "Window Creation Failed"}));
  EXPECT_EQ(answers.Questions()[0].text, "The RichEdit window could not be created.");
  EXPECT_EQ(CreateDisplayFrom(host_, 1021, 0, static_cast<COLORREF>(-1), DisplayKind::RichEdit1), nullptr);
  EXPECT_EQ(answers.Questions().size(), 3u);
}

TEST_F(ChatDisplay, TrimmingCuts1001LinesTo900ChatLines) {
  HWND control = Make(DisplayKind::RichEdit3);
  App().options.MaxLines = 1000;
  for (int i = 0; i < 1001; ++i)  // long lines wrap into several screen lines each
    ChatPrint(host_, LineStyle::Chat, "line " + std::to_string(i) + " " + std::string(150, 'w') + "\r\n");
  FlushDisplay(control);
  EXPECT_EQ(FindDisplay(host_)->LineCount(), 900);
  std::string text = Text(control);
  EXPECT_EQ(text.substr(0, 9), "line 101 ");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 900);
  // MaxLines 0 never trims.
  App().options.MaxLines = 0;
  for (int i = 0; i < 200; ++i) ChatPrint(host_, LineStyle::Chat, "more\r\n");
  EXPECT_EQ(FindDisplay(host_)->LineCount(), 1100);
}

// A worker's stream ends trimmed on the display's own ticks: the lines due to
// go from the top leave after the repaint that shows the newest one.
TEST_F(ChatDisplay, AStreamThatStopsEndsTrimmedOnItsOwn) {
  HWND control = Make(DisplayKind::RichEdit3);
  App().options.MaxLines = 100;
  std::atomic<bool> done{false};
  std::thread worker([&done, this] {
    for (int i = 0; i < 1001; ++i) ChatPrint(host_, LineStyle::Chat, "line " + std::to_string(i) + "\r\n");
    done = true;
  });
  auto lines = [control] {
    std::string text = Text(control);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 10000 && !(done && lines() == FindDisplay(host_)->LineCount())) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT | QS_SENDMESSAGE);
  }
  worker.join();
  int count = FindDisplay(host_)->LineCount();
  EXPECT_LE(count, 100);
  EXPECT_GE(count, 90);
  EXPECT_EQ(lines(), count);
  std::string text = Text(control);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "line " + std::to_string(1001 - count));
  EXPECT_NE(text.find("line 1000\r\n"), std::string::npos);
}

// Trimmed lines give their memory back: after a first flood has filled the
// display, more floods leave the program's private bytes where they were.
// (A rich edit whose undo limit is 0 keeps about 300 bytes under Wine for
// every line it removes: 0.6 MB a flood here.) Nothing is left to undo.
TEST_F(ChatDisplay, TrimmedLinesGiveTheirMemoryBack) {
  HWND control = Make(DisplayKind::RichEdit3);
  App().options.MaxLines = 100;
  auto flood = [this, control] {
    for (int i = 0; i < 2000; ++i) {
      ChatPrint(host_, LineStyle::Chat, E + "1m" + "line " + std::to_string(i) + " " + std::string(60, 'w') + "\r\n");
      if (i % 40 == 39) FlushDisplay(control);
    }
    FlushDisplay(control);
  };
  auto privateBytes = [] {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return static_cast<double>(counters.PagefileUsage);
  };
  flood();
  double filled = privateBytes();
  for (int round = 0; round < 3; ++round) flood();
  EXPECT_LT(privateBytes() - filled, 400 * 1024.0) << filled;
  EXPECT_LE(FindDisplay(host_)->LineCount(), 100);
  EXPECT_GE(FindDisplay(host_)->LineCount(), 90);
  EXPECT_FALSE(SendMessageA(control, EM_CANUNDO, 0, 0));
  FindDisplay(host_)->Clear();
  EXPECT_FALSE(SendMessageA(control, EM_CANUNDO, 0, 0));
}

TEST_F(ChatDisplay, APausedDisplayKeepsTheSelectionAndThePlace) {
  HWND control = Make(DisplayKind::RichEdit3);
  for (int i = 0; i < 200; ++i) ChatPrint(host_, LineStyle::Chat, "early " + std::to_string(i) + "\r\n");
  FlushDisplay(control);
  SetFocus(control);  // the user selects text: the display pauses
  SendMessageA(control, EM_SETSEL, 7, 12);
  SendMessageA(control, EM_SCROLLCARET, 0, 0);
  LONG first = static_cast<LONG>(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0));
  for (int i = 0; i < 100; ++i) ChatPrint(host_, LineStyle::Chat, "late " + std::to_string(i) + "\r\n");
  FlushDisplay(control);
  CHARRANGE selection{};
  SendMessageA(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  EXPECT_EQ(selection.cpMin, 7);
  EXPECT_EQ(selection.cpMax, 12);
  EXPECT_EQ(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0), first);
  // With the focus gone the display follows the end again.
  SetFocus(host_);
  FlushDisplay(control);
  EXPECT_GT(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0), first + 200);
}

TEST_F(ChatDisplay, AClickOnALinkNotifiesTheParentWithItsRange) {
  HWND control = Make(DisplayKind::RichEdit3);
  ChatPrint(host_, LineStyle::Chat, "go to http://example.org/x now\r\n");
  FlushDisplay(control);
  LONG at = Find(control, "example");
  POINTL point{};
  SendMessageA(control, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), at);
  LPARAM where = MAKELPARAM(point.x + 2, point.y + 4);
  SendMessageA(control, EM_SETSEL, at, at);
  SendMessageA(control, WM_LBUTTONUP, 0, where);
  ASSERT_EQ(g_links.size(), 1u);
  EXPECT_EQ(g_links[0].cpMin, Find(control, "http"));
  EXPECT_EQ(g_links[0].cpMax, Find(control, " now"));
  // Not while the Links style is hidden, and not while text is selected.
  StyleScheme styles = *CurrentStyles();
  styles.show[static_cast<int>(LineStyle::Links)] = 0;
  SetCurrentStyles(styles);
  SendMessageA(control, WM_LBUTTONUP, 0, where);
  EXPECT_EQ(g_links.size(), 1u);
}

// The one-shot focus-back flag of the window holding the display: its next
// plain click sends the focus to the input line, once; a click that selects
// text keeps the focus (and still uses the flag up).
TEST_F(ChatDisplay, TheFocusBackFlagReturnsTheFocusToTheInputLineOnce) {
  AttachConnectionSlots(host_);
  HWND control = Make(DisplayKind::RichEdit3);
  MoveWindow(control, 0, 0, 600, 300, TRUE);
  HWND input = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 320, 200, 20, host_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  SetDisplayInputLine(control, input);
  for (int i = 0; i < 5; ++i) ChatPrint(host_, LineStyle::Chat, "some words to click on\r\n");
  FlushDisplay(control);
  POINTL point{};
  SendMessageA(control, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), Find(control, "words"));
  LPARAM where = MAKELPARAM(point.x + 2, point.y + 4);
  auto click = [&](LONG selectFrom, LONG selectTo) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(control, EM_SETSEL, selectFrom, selectTo);  // what the drag selected
    SendMessageA(control, WM_LBUTTONUP, 0, where);
  };
  const struct {
    const char* what;
    bool flag;
    LONG selectTo;  // the selection is 5..selectTo
    bool focusBack;
  } rows[] = {{"a plain click with the flag", true, 5, true},
              {"the next click, the flag used up", false, 5, false},
              {"a selecting click with the flag", true, 12, false},
              {"a plain click after the selecting one", false, 5, false}};
  for (const auto& row : rows) {
    SetFocus(input);
    if (row.flag) WriteWindowSlot(host_, kSlotFocusBack, 1);
    click(5, row.selectTo);
    EXPECT_EQ(GetFocus(), row.focusBack ? input : control) << row.what;
    EXPECT_EQ(ReadWindowSlot(host_, kSlotFocusBack), 0) << row.what;
  }
  DetachConnectionSlots(host_);
}

TEST_F(ChatDisplay, LinesFromWorkersArriveWhole) {
  HWND control = Make(DisplayKind::RichEdit3);
  std::atomic<int> done{0};
  auto worker = [&done, this](char mark) {
    for (int i = 0; i < 150; ++i)
      ChatPrintLine(host_, ChatLine()
                               .Name(std::string(4, mark), " : ")
                               .Add(LineStyle::Chat, E + "1m" + std::string(10, mark) + E + "x1m")
                               .Add(LineStyle::Chat, std::string(10, mark))
                               .End());
    ++done;
  };
  std::thread a(worker, 'a'), b(worker, 'b');
  while (done < 2) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT | QS_SENDMESSAGE);
  }
  a.join();
  b.join();
  FlushDisplay(control);
  std::string text = Text(control);
  size_t start = 0;
  int lines = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(start, end - start);
    char mark = line[0];
    EXPECT_EQ(line, std::string(4, mark) + " : " + std::string(20, mark));
    ++lines;
    start = end + 2;
  }
  EXPECT_EQ(lines, 300);
}

// Writes a small 24-bit bitmap file of one colour.
void WriteBitmapFile(const std::string& path, COLORREF colour) {
  const int side = 8, stride = side * 3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = info.biHeight = side;
  info.biPlanes = 1;
  info.biBitCount = 24;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + stride * side;
  std::string pixels;
  for (int i = 0; i < side * side; ++i)
    pixels += {static_cast<char>(GetBValue(colour)), static_cast<char>(GetGValue(colour)),
               static_cast<char>(GetRValue(colour))};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// A smiley whose picture file loads goes in as an embedded picture between the
// text around it; the picture message of the main window inserts at the caret.
TEST_F(ChatDisplay, SmileyPicturesGoInAsEmbeddedObjects) {
  CreateDirectoryA("smileys", nullptr);
  WriteBitmapFile("smileys\\1.bmp", RGB(255, 0, 0));  // the picture of ":)"
  EnableSmileyPictures();
  HWND control = Make(DisplayKind::RichEdit3);
  ChatPrintLine(host_, LineStyle::Chat, "a :) b :( c\r\n", false);
  FlushDisplay(control);
  EXPECT_EQ(ObjectCount(control), 1);
  std::string text = Text(control);
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(0, 2), "a ");
  EXPECT_EQ(text.substr(3, 3), " b ");  // ":(" has no picture file: its glyph stays
  EXPECT_NE(text.find(" c\r\n"), std::string::npos);
  LONG end = GetWindowTextLengthA(control);
  SendMessageA(control, EM_SETSEL, end, end);
  HBITMAP bitmap = SmileyPicture(0);
  ASSERT_TRUE(bitmap);
  EXPECT_TRUE(InsertDisplayPicture(control, bitmap));
  EXPECT_EQ(ObjectCount(control), 2);
  EXPECT_FALSE(InsertDisplayPicture(control, nullptr));
  DeleteFileA("smileys\\1.bmp");
  RemoveDirectoryA("smileys");
  DisableSmileyPictures();  // later tests of this process draw glyphs again
}

// What the control's thread saw during a flood: display requests sent from
// another thread, insertions, how many insertions a posted key waited for, and
// the display's own messages (requests and ticks) that both changed the text
// and repainted, which would hold up a key for both.
struct FloodWatch {
  UINT request = RegisterWindowMessageA("CorvelleDisplayLine");
  int sentRequests = 0;
  int insertions = 0;
  int keyPostedAt = -1;  // insertions when the pending key was posted
  int keys = 0;
  int longestWait = 0;
  bool inOwnMessage = false;
  int changes = 0, paints = 0;  // within the display's message being handled
  int changedAndPainted = 0;
};
constexpr UINT kTestKey = WM_APP + 7;

LRESULT CALLBACK WatchFlood(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto& watch = *reinterpret_cast<FloodWatch*>(data);
  if (message == watch.request && InSendMessage()) ++watch.sentRequests;
  if (message == EM_STREAMIN) ++watch.insertions;
  if (message == EM_STREAMIN || (message == EM_REPLACESEL && lParam && !*reinterpret_cast<const char*>(lParam)))
    ++watch.changes;
  if (message == WM_PAINT) ++watch.paints;
  if ((message == watch.request || message == WM_TIMER) && !watch.inOwnMessage) {
    watch.inOwnMessage = true;
    watch.changes = watch.paints = 0;
    LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (watch.changes && watch.paints) ++watch.changedAndPainted;
    watch.inOwnMessage = false;
    return result;
  }
  if (message == kTestKey) {
    watch.longestWait = std::max(watch.longestWait, watch.insertions - watch.keyPostedAt);
    watch.keyPostedAt = -1;
    ++watch.keys;
    return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// A worker whose lines fill the queue waits for them to go in without sending
// the control's thread a message, so a key posted during the flood waits at
// most for the one request already queued (its insertion, and a second one
// when the display repaints right after); no message of the display both
// changes the text and repaints; the lines still arrive whole, in order and
// trimmed.
TEST_F(ChatDisplay, AFloodingWorkerNeverHoldsUpTheKeys) {
  HWND control = Make(DisplayKind::RichEdit3);
  App().options.MaxLines = 100;
  FloodWatch watch;
  ASSERT_TRUE(SetWindowSubclass(control, WatchFlood, 0xF100D, reinterpret_cast<DWORD_PTR>(&watch)));
  constexpr int kLines = 3000;
  std::atomic<bool> done{false};
  std::thread worker([&done, this] {
    for (int i = 0; i < kLines; ++i)
      ChatPrint(host_, LineStyle::Chat, "flood line " + std::to_string(i) + " " + std::string(60, 'x') + "\r\n");
    done = true;
  });
  DWORD start = GetTickCount();
  int lastKeyAt = -1;
  while (GetTickCount() - start < 60000 && !(done && watch.keyPostedAt < 0)) {
    // One key per insertion, so the queue also runs empty and the timers come.
    if (watch.keyPostedAt < 0 && !done && watch.insertions > lastKeyAt) {
      lastKeyAt = watch.insertions;
      watch.keyPostedAt = watch.insertions;
      PostMessageA(control, kTestKey, 0, 0);
    }
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageA(&msg);
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT | QS_SENDMESSAGE);
  }
  worker.join();
  FlushDisplay(control);
  RemoveWindowSubclass(control, WatchFlood, 0xF100D);
  EXPECT_EQ(watch.sentRequests, 0);
  EXPECT_GT(watch.keys, 10);
  EXPECT_LE(watch.longestWait, 2);
  EXPECT_EQ(watch.changedAndPainted, 0);
  std::string text = Text(control);
  int count = FindDisplay(host_)->LineCount();
  EXPECT_LE(count, 100);
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), count);
  size_t at = 0;
  for (int i = kLines - count; i < kLines; ++i) {
    std::string line = "flood line " + std::to_string(i) + " " + std::string(60, 'x') + "\r\n";
    ASSERT_EQ(text.compare(at, line.size(), line), 0) << "line " << i;
    at += line.size();
  }
  EXPECT_EQ(at, text.size());
}

// A worker's lines inside the batch-update bracket wait until it closes, and
// then show without any call on the window's side.
TEST_F(ChatDisplay, TheBatchBracketHoldsAWorkersLinesUntilItCloses) {
  HWND control = Make(DisplayKind::RichEdit3);
  auto pumpFor = [](DWORD ms, const std::function<bool()>& until) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms && !until()) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT | QS_SENDMESSAGE);
    }
  };
  std::atomic<int> step{0};
  std::thread worker([&step, this] {
    {
      DisplayBatch batch(host_);
      ChatPrint(host_, LineStyle::Chat, "first\r\n");
      ChatPrint(host_, LineStyle::Chat, "second\r\n");
      step = 1;
      while (step != 2) Sleep(1);
    }
    step = 3;
  });
  pumpFor(5000, [&step] { return step == 1; });
  pumpFor(150, [] { return false; });
  EXPECT_EQ(Text(control), "");
  EXPECT_EQ(FindDisplay(host_)->LineCount(), 2);  // counted at once, shown later
  step = 2;
  pumpFor(5000, [&] { return step == 3 && Text(control) == "first\r\nsecond\r\n"; });
  worker.join();
  EXPECT_EQ(Text(control), "first\r\nsecond\r\n");
}

TEST_F(ChatDisplay, ATranscriptSavedAndReopenedInTheViewerIsTheSame) {
  ASSERT_EQ(LoadDisplayLibrary("").kind, DisplayKind::RichEdit3);  // the viewer's display kind
  HWND control = Make(DisplayKind::RichEdit3);
  FindDisplay(host_)->SetBackground(0xE0F0FF);
  ChatPrintLine(host_, ChatLine().Name("alice", " : ").Add(LineStyle::Chat, E + "1mbold" + E + "x1m and " + E + "34mgreen").End());
  ChatPrint(host_, LineStyle::Emote, "bob waves\r\n");
  ChatPrint(host_, LineStyle::Links, "www.example.org\r\n");
  FlushDisplay(control);
  std::string original = Text(control);
  std::string path = dir_.File("saved.cvt");
  ASSERT_TRUE(SaveTranscript(host_, path));
  std::string file = *platform::ReadWholeFile(path);
  EXPECT_EQ(file.substr(0, 27), "{\\rtf1 bgcolor=E0F0FF\\par\r\n");
  EXPECT_EQ(file.back(), '}');

  OpenTranscriptViewer(SW_SHOWNORMAL, path);
  HWND viewer = TranscriptViewerWindow();
  ASSERT_TRUE(viewer);
  PumpWhileLoading();
  HWND shown = GetDlgItem(viewer, 1023);
  ASSERT_TRUE(shown);
  EXPECT_EQ(DisplayKindOf(shown), DisplayKind::RichEdit3);
  EXPECT_EQ(Text(shown).substr(0, original.size()), original);  // the control may add its final paragraph mark
  EXPECT_EQ(FindDisplay(viewer)->Traits().background, 0xE0F0FFu);  // the background came back
  for (const char* word : {"alice", "bold", "green", "waves", "example"}) {
    CHARFORMAT2A a = FormatAt(control, Find(control, word) + 1), b = FormatAt(shown, Find(shown, word) + 1);
    EXPECT_STREQ(a.szFaceName, b.szFaceName) << word;
    EXPECT_EQ(a.yHeight, b.yHeight) << word;
    EXPECT_EQ(a.crTextColor, b.crTextColor) << word;
    EXPECT_EQ(a.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), b.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE))
        << word;
  }
  EXPECT_EQ(ReadIniString("Options", "Transcript", ""), path);
  // A transcript cut in the middle opens as far as it is sound and says so.
  // It is not stored: the last transcript is still the whole one.
  std::string cut = dir_.Write("cut.cvt", file.substr(0, file.find("waves") + 2));
  OpenTranscriptViewer(SW_SHOWNORMAL, cut);
  PumpWhileLoading();
  FlushDisplay(shown);
  std::string partial = Text(shown);
  EXPECT_NE(partial.find("alice : bold and green"), std::string::npos);
  EXPECT_NE(partial.find("errors in view transcript, read "), std::string::npos);
  EXPECT_EQ(ReadIniString("Options", "Transcript", ""), path);
}

// Saves the client area of `window` as a 24-bit BMP file.
bool SaveWindowBitmap(HWND window, const std::string& path) {
  RECT r;
  GetClientRect(window, &r);
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, r.right, r.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFOHEADER info{sizeof info, r.right, r.bottom, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  int stride = (r.right * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<size_t>(stride) * r.bottom);
  GetDIBits(memory, bitmap, 0, r.bottom, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, source);
  BITMAPFILEHEADER head{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + pixels.size()), 0, 0,
                        sizeof(BITMAPFILEHEADER) + sizeof info};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return out.good();
}

TEST_F(ChatDisplay, ScreenshotsOfTheStylesInTheThreeSchemes) {
  std::filesystem::create_directories("screenshots");
  const uint32_t backgrounds[] = {0xFFFFFF, 0xFFF8F0, 0xE8FFFF};
  MoveWindow(host_, 0, 0, 700, 740, TRUE);
  for (int scheme = 0; scheme < 3; ++scheme) {
    SetCurrentStyles(LoadStyleScheme(MainIni(), scheme, false));
    HWND control = Make(DisplayKind::RichEdit3);
    FindDisplay(host_)->SetBackground(backgrounds[scheme]);
    for (int i = 0; i < kLineStyleCount; ++i) {
      auto style = static_cast<LineStyle>(i);
      ChatPrintLine(host_, ChatLine().Name(StyleInfoOf(style).key, " : ").Add(style, StyleInfoOf(style).sample).End());
    }
    ChatPrint(host_, LineStyle::Chat,
              E + "1mbold " + E + "x1m" + E + "2mitalic " + E + "x2m" + E + "4munderline" + E + "x4m " + E + "31mblue " +
                  E + "38mred " + E + "#ff00ffmmagenta" + E + "m " + E + "8mbig" + E + "x8m " + E + "9msup" + E +
                  "x9m :) :( www.corvelle.net\r\n");
    FlushDisplay(control);
    UpdateWindow(host_);
    std::string path = "screenshots/styles-scheme" + std::to_string(scheme) + ".bmp";
    EXPECT_TRUE(SaveWindowBitmap(host_, path));
    EXPECT_GT(std::filesystem::file_size(path), 100000u);
    DestroyWindow(control);
  }
}

}  // namespace

namespace {

TEST_F(ChatDisplay, TheSmileyMenuInsertsCodesAtTheCaret) {
  HWND input = CreateWindowExA(0, "EDIT", "hi ", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, host_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  SendMessageA(input, EM_SETSEL, 3, 3);
  HWND menu = OpenSmileyMenu(host_, input);
  ASSERT_TRUE(menu);
  char title[80] = {};
  GetWindowTextA(menu, title, sizeof title);
  EXPECT_STREQ(title, "You can use CTRL+S to popup this smiley face menu");
  EXPECT_TRUE(GetWindowLongA(menu, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SendMessageA(GetDlgItem(menu, IDC_SMILEY_FIRST + 2), BM_CLICK, 0, 0);  // >:)
  EXPECT_EQ(Text(input), "hi >:)");
  EXPECT_FALSE(IsWindow(menu));  // closed after one smiley
  menu = OpenSmileyMenu(host_, input);
  SendMessageA(GetDlgItem(menu, IDC_SMILEY_KEEP), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(menu, IDC_SMILEY_FIRST + 15), BM_CLICK, 0, 0);  // :)
  SendMessageA(GetDlgItem(menu, IDC_SMILEY_FIRST + 0), BM_CLICK, 0, 0);   // :))
  EXPECT_EQ(Text(input), "hi >:):):))");
  EXPECT_TRUE(IsWindow(menu));  // kept open
  DestroyWindow(menu);
}

}  // namespace
