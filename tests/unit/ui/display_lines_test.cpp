// The line writer: whole lines into a display, the name column, held breaks,
// trimming, code pages and the display registry.
#include "core/display_lines.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/app_record.h"
#include "core/display_styles.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"

namespace {

// The fixture loads style scheme 0 from the main ini, so StyleFormat gives the same formats that
// ChatPrint applies.
class LineWriter : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetCurrentStyles(LoadStyleScheme(MainIni(), 0, false));
  }
  MemoryDisplay display_;
};

TEST_F(LineWriter, ATextEndingInCrLfIsOneWholeLine) {
  ChatPrint(display_.Window(), LineStyle::Text, "hello\r\n");
  ChatPrint(display_.Window(), LineStyle::Error, "*** oops\r\n");
  auto written = display_.Written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].Text(), "hello\r\n");
  // Lines() strips the CRLF, and each ChatPrint call is a single write.
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"hello", "*** oops"}));
  EXPECT_EQ(display_.LineCount(), 2);
  EXPECT_EQ(display_.Runs()[1].format, StyleFormat(LineStyle::Error));
}

TEST_F(LineWriter, PartsOfALineAreHandedOverTogether) {
  ChatLine line;
  // "\x1B[1m" turns bold on and "\x1B[x1m" turns it off. The name with its separator forms one run
  // in the Name style, and End adds the CRLF to the last run.
  line.Name("alice", " : ").Add(LineStyle::Chat, "\x1B[1mhi\x1B[x1m there").End();
  EXPECT_EQ(ChatPrintLine(display_.Window(), line), 1);
  auto written = display_.Written();
  ASSERT_EQ(written.size(), 1u);
  const auto& runs = written[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "alice : ");
  EXPECT_EQ(runs[0].format, StyleFormat(LineStyle::Name));
  EXPECT_EQ(runs[1].text, "hi");
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_EQ(runs[2].text, " there\r\n");
}

TEST_F(LineWriter, NameColumnFollowsAlignAndUnderlinesBuddiesAndSelf) {
  EXPECT_EQ(NameColumnText("bob", " : ", 0), "bob : ");
  EXPECT_EQ(NameColumnText("bob", ":", 1), "bob" + std::string(29, ' ') + ":");
  EXPECT_EQ(NameColumnText("bob", ":", 2), std::string(29, ' ') + "bob:");
  EXPECT_EQ(NameColumnText(std::string(40, 'x'), ":", 2), std::string(32, 'x') + ":");
  EXPECT_EQ(NameColumnText("bob", ":", 7), "???bob");

  SetChatName("Me_Myself");
  const struct {
    const char* user;
    bool buddy;
    int budUnder, selfUnder;
    bool underlined;
  } rows[] = {
      {"bob", false, 1, 1, false}, {"bob", true, 1, 1, true},  {"bob", true, 0, 1, false},
      {"me_myself", false, 1, 1, true}, {"me_myself", false, 1, 0, false},
  };
  for (const auto& row : rows) {
    App().options.BudUnder = row.budUnder;
    App().options.SelfUnder = row.selfUnder;
    NameLook look;
    look.buddy = row.buddy;
    display_.Clear();
    ChatPrintLine(display_.Window(), ChatLine().Name(row.user, " : ", look).Add(LineStyle::Chat, "x").End());
    EXPECT_EQ(display_.Runs()[0].format.underline, row.underlined) << row.user;
  }
  NameLook struck;
  struck.strikeout = true;
  // A line with only a name still writes it, and the strikeout look reaches its last run.
  ChatPrintLine(display_.Window(), ChatLine().Name("carl", " : ", struck));
  EXPECT_TRUE(display_.Runs().back().format.strikeout);
}

TEST_F(LineWriter, AHiddenErrorStyleSuppressesErrorLines) {
  StyleScheme styles = *CurrentStyles();
  // A show flag of 0 for the Error style drops whole error lines, while other styles still print.
  styles.show[static_cast<int>(LineStyle::Error)] = 0;
  SetCurrentStyles(styles);
  ChatPrint(display_.Window(), LineStyle::Error, "*** hidden\r\n");
  ChatPrint(display_.Window(), LineStyle::Text, "shown\r\n");
  EXPECT_EQ(display_.Text(), "shown\r\n");
}

TEST_F(LineWriter, TrimModeHoldsTheFinalBreakUntilTheNextLine) {
  // With Trim set, the main display holds back a line's final CRLF and writes it before the next
  // text. The line count therefore rises only when that next line arrives.
  App().options.Trim = 1;
  display_.Traits().mainDisplay = true;
  ChatPrint(display_.Window(), LineStyle::Text, "one\r\n");
  EXPECT_EQ(display_.Text(), "one");
  EXPECT_EQ(display_.LineCount(), 0);
  ChatPrintLine(display_.Window(), LineStyle::Text, "two", true);
  EXPECT_EQ(display_.Text(), "one\r\ntwo");
  EXPECT_EQ(display_.LineCount(), 1);
  ChatPrint(display_.Window(), LineStyle::Text, "three");
  EXPECT_EQ(display_.Text(), "one\r\ntwo\r\nthree");
  // Other displays never hold a break.
  MemoryDisplay other;
  ChatPrint(other.Window(), LineStyle::Text, "one\r\n");
  EXPECT_EQ(other.Text(), "one\r\n");
}

TEST_F(LineWriter, TrimmingCountsChatLines) {
  const struct {
    int maxLines;
    int written;
    int left;
  } rows[] = {{1000, 1000, 1000}, {1000, 1001, 900}, {1000, 1500, 995}, {0, 3000, 3000}, {10, 11, 9}, {1, 2, 1}};
  for (const auto& row : rows) {
    App().options.MaxLines = row.maxLines;
    MemoryDisplay display;
    // Long lines would wrap on screen; trimming still counts chat lines.
    for (int i = 0; i < row.written; ++i)
      ChatPrint(display.Window(), LineStyle::Chat, "line " + std::to_string(i) + std::string(300, '.') + "\r\n");
    auto lines = display.Lines();
    ASSERT_EQ(static_cast<int>(lines.size()), row.left) << row.maxLines << "/" << row.written;
    EXPECT_EQ(display.LineCount(), row.left);
    EXPECT_EQ(lines.back().substr(0, 5 + std::to_string(row.written - 1).size()),
              "line " + std::to_string(row.written - 1));
  }
}

TEST_F(LineWriter, Utf8IsShownInTheDisplayCodePage) {
  App().codePage = 1252;
  // Valid UTF-8 is turned into code page 1252. Bytes that are not valid UTF-8 are taken as already
  // in the code page and pass through unchanged.
  ChatPrint(display_.Window(), LineStyle::Chat, "\xC3\xA4\xE2\x82\xAC\r\n");  // a-umlaut, euro sign
  EXPECT_EQ(display_.Text(), "\xE4\x80\r\n");
  display_.Clear();
  ChatPrint(display_.Window(), LineStyle::Chat, "M\xFCller\r\n");  // not UTF-8: already in the code page
  EXPECT_EQ(display_.Text(), "M\xFCller\r\n");
  // A wide character that the code page cannot show never rebuilds a rich-text header.
  display_.Clear();
  // Characters the code page cannot show must not come out as the plain "{\rtf" header.
  ChatPrint(display_.Window(), LineStyle::Chat, "\xEF\xBD\x9B\xEF\xBC\xBCrtf1");  // fullwidth { and backslash
  EXPECT_EQ(display_.Text().find("{\\rtf"), std::string::npos);
}

TEST_F(LineWriter, PlainEditDisplaysShowNoEscapesAndNoSmileys) {
  display_.Traits().plainEdit = true;
  // A plain edit strips the escapes and shows smileys as their text.
  ChatPrint(display_.Window(), LineStyle::Chat, "\x1B[1mbold\x1B[x1m :) \x1B[38mred\r\n");
  EXPECT_EQ(display_.Text(), "bold :) red\r\n");
}

TEST_F(LineWriter, MainDisplayTakesItsPermissionsFromStyle) {
  display_.Traits().mainDisplay = true;
  // Clearing bit 0x01 of Style takes bold away from the main display only. Another display keeps
  // full permissions, so its bold still applies.
  App().options.Style = 63 & ~0x01;
  ChatPrint(display_.Window(), LineStyle::Chat, "\x1B[1mx");
  EXPECT_FALSE(display_.Runs()[0].format.bold);
  MemoryDisplay privateWindow;  // permissions 255
  ChatPrint(privateWindow.Window(), LineStyle::Chat, "\x1B[1mx");
  EXPECT_TRUE(privateWindow.Runs()[0].format.bold);
}

TEST_F(LineWriter, SmileysFollowRichTextTheSmileyStyleAndSpeech) {
  const struct {
    int richText;
    bool smileyShown;
    int speaking;
    const char* shown;
  } rows[] = {{1, true, 0, "J"}, {0, true, 0, ":)"}, {1, false, 0, ":)"}, {1, true, 1, ":)"}};
  for (const auto& row : rows) {
    App().options.RichText = row.richText;
    App().ttsSpeaking = row.speaking;
    StyleScheme styles = LoadStyleScheme(MainIni(), 0, false);
    styles.show[static_cast<int>(LineStyle::Smiley)] = row.smileyShown ? 1 : 0;
    SetCurrentStyles(styles);
    display_.Clear();
    ChatPrint(display_.Window(), LineStyle::Chat, ":)");
    EXPECT_EQ(display_.Text(), row.shown);
  }
}

TEST_F(LineWriter, LinesFromTwoThreadsNeverInterleave) {
  // Each writer sends 300 lines, and each line is checked to be whole: three marks, " : " and 40
  // marks, with no parts from the other thread.
  auto writer = [this](char mark) {
    for (int i = 0; i < 300; ++i)
      ChatPrintLine(display_.Window(), ChatLine()
                                           .Name(std::string(3, mark), " : ")
                                           .Add(LineStyle::Chat, "\x1B[1m" + std::string(20, mark))
                                           .Add(LineStyle::Chat, std::string(20, mark))
                                           .End());
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  auto lines = display_.Lines();
  ASSERT_EQ(lines.size(), 600u);
  for (const auto& line : lines) {
    char mark = line[0];
    EXPECT_EQ(line, std::string(3, mark) + " : " + std::string(40, mark));
  }
}

TEST_F(LineWriter, ALineForAWindowThatIsGoneIsDropped) {
  // Once the display is destroyed, its window has no registry entry, and a line for it is dropped
  // and counts 0.
  platform::Window gone;
  {
    MemoryDisplay display;
    gone = display.Window();
  }
  EXPECT_EQ(FindDisplay(gone), nullptr);
  EXPECT_EQ(ChatPrintLine(gone, LineStyle::Text, "nobody", true), 0);
}

// A display the registry owns: a writer holds it for the whole write, so
// forgetting it meanwhile does not free it under the writer.
class HeldDisplay : public MemoryDisplay {
 public:
  explicit HeldDisplay(bool* destroyed) : destroyed_(destroyed) {}
  ~HeldDisplay() override { *destroyed_ = true; }
  void Write(const DisplayLine& line) override {
    // The write removes the display from the registry partway through. The destructor flag must
    // still be false, since the writer holds its own reference.
    ForgetDisplay(this);  // the window goes away while the line is written
    EXPECT_FALSE(*destroyed_);
    MemoryDisplay::Write(line);
  }

 private:
  bool* destroyed_;
};

TEST_F(LineWriter, TheRegistryKeepsADisplayAliveWhileItIsWritten) {
  bool destroyed = false;
  platform::Window window = reinterpret_cast<platform::Window>(0x7777);
  // The registry holds the only shared_ptr, so the display is freed once the write that forgot it
  // ends, and `destroyed` turns true.
  RegisterDisplay(window, std::make_shared<HeldDisplay>(&destroyed));
  EXPECT_EQ(ChatPrintLine(window, LineStyle::Text, "last words", true), 1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(FindDisplay(window), nullptr);
}

}  // namespace
