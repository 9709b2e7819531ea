// Transcripts: RTF out and in, the file forms, and damaged files.
#include "core/display_transcript.h"

#include <gtest/gtest.h>

#include "core/display_rtf.h"
#include "core/display_styles.h"
#include "core/settings.h"
#include "platform/files.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"

namespace {

class Transcripts : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetCurrentStyles(LoadStyleScheme(MainIni(), 0, false));
  }
  // A display with a few lines in several styles and formats.
  void Fill(MemoryDisplay& display) {
    ChatPrintLine(display.Window(), ChatLine()
                                        .Name("alice", " : ")
                                        .Add(LineStyle::Chat, "\x1B[1mbold\x1B[x1m \x1B[#12ab34mgreen {braces} \\ tab\t")
                                        .End());
    ChatPrintLine(display.Window(), ChatLine().Add(LineStyle::Emote, "bob waves \x1B[9mup\x1B[x9m \xE4").End());
    ChatPrint(display.Window(), LineStyle::Links, "see www.example.com\r\n");
    ChatPrint(display.Window(), LineStyle::Text, "\x1B[fWingdings;15mJ\x1B[xfm end\r\n");
  }
};

TEST_F(Transcripts, TypesAndNames) {
  EXPECT_EQ(TranscriptTypeOf("a.cvt"), TranscriptType::Cvt);
  EXPECT_EQ(TranscriptTypeOf("A.RTF"), TranscriptType::Rtf);
  EXPECT_EQ(TranscriptTypeOf("a.TxT"), TranscriptType::Txt);
  EXPECT_EQ(TranscriptTypeOf("a.log"), TranscriptType::Txt);
  EXPECT_EQ(TranscriptTypeOf("dir.x\\noext"), TranscriptType::Cvt);
  EXPECT_EQ(WithTranscriptExtension("chat", TranscriptType::Txt), "chat.txt");
  EXPECT_EQ(WithTranscriptExtension("chat.log", TranscriptType::Cvt), "chat.log");
  EXPECT_EQ(WithTranscriptExtension("c:\\my.dir\\chat", TranscriptType::Rtf), "c:\\my.dir\\chat.rtf");
}

TEST_F(Transcripts, HeaderRecordsTheBackgroundAndTheFileIsOneGroup) {
  EXPECT_EQ(TranscriptHeader(0x00A1B2C3), "{\\rtf1 bgcolor=A1B2C3\\par\r\n");
  EXPECT_EQ(BuildTranscript(TranscriptType::Cvt, 0xFFFFFF, "{\\rtf1 x}\r\n"),
            "{\\rtf1 bgcolor=FFFFFF\\par\r\n{\\rtf1 x}\r}");
  EXPECT_EQ(BuildTranscript(TranscriptType::Rtf, 0x000080, "{\\rtf1 x}"), "{\\rtf1 bgcolor=000080\\par\r\n{\\rtf1 x}}");
  EXPECT_EQ(BuildTranscript(TranscriptType::Txt, 0x000080, "plain\r\n"), "plain\r\n");
}

TEST_F(Transcripts, SavedAndViewedTranscriptsComeBackRunForRun) {
  for (const char* name : {"chat.cvt", "chat.rtf"}) {
    MemoryDisplay source;
    source.SetBackground(0x203040);
    Fill(source);
    std::string path = dir_.File(name);
    ASSERT_TRUE(SaveTranscript(source.Window(), path));
    EXPECT_EQ(source.Lines().back().substr(0, 10), "*** Wrote ");
    std::string saved = *platform::ReadWholeFile(path);
    EXPECT_EQ(saved.substr(0, 27), "{\\rtf1 bgcolor=203040\\par\r\n");
    EXPECT_EQ(saved.back(), '}');
    EXPECT_TRUE(CheckRtf(saved).Sound()) << CheckRtf(saved).problem;

    MemoryDisplay viewer;
    ASSERT_TRUE(ViewTranscript(viewer.Window(), path));
    EXPECT_EQ(viewer.Traits().background, 0x203040u);
    // Everything up to the report line came back, run for run.
    auto want = source.Runs();
    want.pop_back();
    auto got = viewer.Runs();
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].text, want[i].text) << name << " run " << i;
      CharFormat expected = want[i].format;
      expected.link = false;  // the link mark is the display's own, not part of the file
      EXPECT_EQ(got[i].format, expected) << name << " run " << i;
    }
    // Saved again, the viewer's transcript is the same bytes.
    std::string again = dir_.File(std::string("again-") + name);
    ASSERT_TRUE(SaveTranscript(viewer.Window(), again));
    std::string resaved = *platform::ReadWholeFile(again);
    std::string firstPart = saved.substr(0, saved.find("*** Wrote"));
    EXPECT_EQ(resaved.substr(0, resaved.find("*** Wrote")), firstPart) << name;
  }
}

TEST_F(Transcripts, PlainTextTranscriptsAndFilesWithoutHeader) {
  MemoryDisplay source;
  Fill(source);
  std::string path = dir_.File("chat.txt");
  ASSERT_TRUE(SaveTranscript(source.Window(), path));
  std::string saved = *platform::ReadWholeFile(path);
  EXPECT_EQ(saved.substr(0, 13), "alice : bold ");
  MemoryDisplay viewer;
  viewer.SetBackground(0x123456);
  ASSERT_TRUE(ViewTranscript(viewer.Window(), path));
  EXPECT_EQ(viewer.Text(), saved);
  EXPECT_EQ(viewer.Traits().background, 0xFFFFFFu);
  // A .cvt without the header line is plain RTF, shown on white.
  std::string bare = dir_.Write("bare.cvt", "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 red\\par}");
  ASSERT_TRUE(ViewTranscript(viewer.Window(), bare));
  EXPECT_EQ(viewer.Text(), "red\r\n");
  EXPECT_EQ(viewer.Runs()[0].format.colour, 0x0000FFu);
  EXPECT_EQ(viewer.Traits().background, 0xFFFFFFu);
  EXPECT_FALSE(ViewTranscript(viewer.Window(), dir_.File("missing.cvt")));
}

TEST_F(Transcripts, ADamagedTranscriptOpensAsFarAsItIsSound) {
  MemoryDisplay source;
  Fill(source);
  std::string path = dir_.File("chat.cvt");
  ASSERT_TRUE(SaveTranscript(source.Window(), path));
  std::string whole = *platform::ReadWholeFile(path);
  size_t cut = whole.find("waves");
  std::string damaged = dir_.Write("cut.cvt", whole.substr(0, cut + 3));
  MemoryDisplay viewer;
  ASSERT_TRUE(ViewTranscript(viewer.Window(), damaged));
  auto lines = viewer.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 13), "alice : bold ");
  EXPECT_EQ(lines[1], "bob wav");
  std::string report = "errors in view transcript, read " + std::to_string(cut + 3) + " bytes, code 0x1";
  EXPECT_EQ(lines.back().substr(0, report.size()), report);
}

TEST(RtfCheck, FindsWhereADamagedTextStops) {
  const struct {
    std::string rtf;
    bool sound;
    size_t length;
    int open;
  } rows[] = {
      {"{\\rtf1 abc}", true, 11, 0},
      {"{\\rtf1 abc}trailing junk", true, 11, 0},
      {"{\\rtf1 {\\b abc}", false, 15, 1},               // cut short
      {"{\\rtf1 a\\'4", false, 8, 1},                     // hex escape cut
      {"{\\rtf1 a\\'zz}", false, 8, 1},                   // hex escape broken
      {"{\\rtf1 a" + std::string(1, '\0') + "b}", false, 8, 1},
      {"{\\rtf1 \\bin5 ab}", false, 7, 1},                // binary data past the end
      {"{\\rtf1 \\bin2 }}x}", true, 17, 0},
      {"{\\rtf1 \\" + std::string(40, 'a') + " x}", false, 7, 1},
      {"{\\rtf1 \\fs99999999999 x}", false, 7, 1},
      {"{\\rtf1 \\", false, 7, 1},
      {"plain text", false, 0, 0},
      {"{\\rtf" + std::string(40, 'f') + " x}", false, 0, 0},  // not even the header word is sound
      {"", false, 0, 0},
  };
  for (const auto& row : rows) {
    RtfCheck check = CheckRtf(row.rtf);
    EXPECT_EQ(check.Sound(), row.sound) << row.rtf;
    EXPECT_EQ(check.soundLength, row.length) << row.rtf;
    EXPECT_EQ(check.openGroups, row.open) << row.rtf;
  }
  std::string deep = "{\\rtf1 " + std::string(5000, '{');
  EXPECT_FALSE(CheckRtf(deep).Sound());
  EXPECT_EQ(SoundRtf("{\\rtf1 {\\b x", CheckRtf("{\\rtf1 {\\b x")), "{\\rtf1 {\\b x}}");
}

TEST(RtfRead, ReadsTheCommonWordsOfOtherWriters) {
  auto runs = RtfToRuns(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset2 Symbol;}}"
      "{\\colortbl ;\\red0\\green0\\blue255;}{\\*\\generator Msftedit;}\\viewkind4\\pard"
      "\\f0\\fs20 a\\b b\\b0\\i c\\i0\\ul d\\ulnone\\cf1 e\\cf0 \\f1 f\\f0\\'e4\\u8364?\\par"
      "{\\pict\\wmetafile8 0102}g\\line h\\tab i\\~j\\{\\}\\\\}");
  std::string text;
  for (const auto& r : runs) text += r.text;
  EXPECT_EQ(text, "abcdef\xE4?\r\ng\r\nh\ti\xA0j{}\\");
  ASSERT_GE(runs.size(), 6u);
  EXPECT_STREQ(runs[0].format.face, "Tahoma");
  EXPECT_EQ(runs[0].format.height, 200);
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_TRUE(runs[2].format.italic);
  EXPECT_TRUE(runs[3].format.underline);
  EXPECT_EQ(runs[4].format.colour, 0xFF0000u);
  EXPECT_FALSE(runs[4].format.autoColour);
}

}  // namespace
