// Transcripts: RTF out and in, the file forms, the readers that take a file in
// pieces, and the piecewise load into a display of sound, damaged, hostile and
// oversized files.
#include "core/display_transcript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/display_rtf.h"
#include "core/display_styles.h"
#include "core/rtf_reader.h"
#include "core/settings.h"
#include "core/transcript_load.h"
#include "core/transcript_reader.h"
#include "platform/files.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"

namespace {

std::string TextOf(const std::vector<DisplayRun>& runs) {
  std::string text;
  for (const DisplayRun& run : runs) text += run.text;
  return text;
}

// Neighbouring runs of equal format joined, so that readings cut differently compare.
std::vector<DisplayRun> Joined(const std::vector<DisplayRun>& runs) {
  std::vector<DisplayRun> joined;
  for (const DisplayRun& run : runs) {
    if (!joined.empty() && joined.back().format == run.format)
      joined.back().text += run.text;
    else if (!run.text.empty())
      joined.push_back(run);
  }
  return joined;
}

// What an RtfReader made of a text.
struct RtfReading {
  std::vector<DisplayRun> runs;
  size_t sound = 0;
  int open = 0;
  std::string problem;
  bool operator==(const RtfReading&) const = default;
};

// Reads `rtf` in the pieces that begin at `cuts` (ascending offsets).
RtfReading ReadRtfCut(std::string_view rtf, const std::vector<size_t>& cuts) {
  RtfReader reader;
  std::vector<DisplayRun> runs;
  size_t from = 0;
  for (size_t cut : cuts) {
    reader.Feed(rtf.substr(from, cut - from));
    for (DisplayRun& run : reader.TakeRuns()) runs.push_back(std::move(run));
    from = cut;
  }
  reader.Feed(rtf.substr(from));
  reader.Finish();
  for (DisplayRun& run : reader.TakeRuns()) runs.push_back(std::move(run));
  return {Joined(runs), reader.SoundLength(), reader.OpenGroups(), reader.Problem()};
}

std::vector<size_t> EveryNth(size_t n, size_t size) {
  std::vector<size_t> cuts;
  for (size_t at = n; at < size; at += n) cuts.push_back(at);
  return cuts;
}

// Loads `path` into the display of `window` as the viewer does, a step at a time.
TranscriptLoad::Result LoadTranscript(platform::Window window, const std::string& path) {
  TranscriptLoad load(window, path);
  while (load.Step()) {
  }
  return load.GetResult();
}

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
  // A saved transcript of Fill's lines on `background`.
  std::string SavedTranscript(const std::string& name, uint32_t background = 0x203040) {
    MemoryDisplay source;
    source.SetBackground(background);
    Fill(source);
    std::string path = dir_.File(name);
    EXPECT_TRUE(SaveTranscript(source.Window(), path));
    return path;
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

    MemoryDisplay viewer;
    ASSERT_EQ(LoadTranscript(viewer.Window(), path), TranscriptLoad::Result::Loaded);
    EXPECT_EQ(viewer.Traits().background, 0x203040u);
    EXPECT_EQ(ReadIniString("Options", "Transcript", ""), path);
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
  ASSERT_EQ(LoadTranscript(viewer.Window(), path), TranscriptLoad::Result::Loaded);
  EXPECT_EQ(viewer.Text(), saved);
  ASSERT_EQ(viewer.Runs().size(), 1u);  // plain text stays plain: one format, the system font
  EXPECT_EQ(viewer.Runs()[0].format, PlainTranscriptFormat());
  EXPECT_EQ(viewer.Traits().background, 0xFFFFFFu);
  // A .cvt without the header line is plain RTF, shown on white.
  std::string bare = dir_.Write("bare.cvt", "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 red\\par}");
  ASSERT_EQ(LoadTranscript(viewer.Window(), bare), TranscriptLoad::Result::Loaded);
  EXPECT_EQ(viewer.Text(), "red\r\n");
  EXPECT_EQ(viewer.Runs()[0].format.colour, 0x0000FFu);
  EXPECT_EQ(viewer.Traits().background, 0xFFFFFFu);
}

// Only a load that showed the whole file stores it as the last transcript; a
// file that cannot be opened, a damaged one and one too large to view leave
// the stored name alone, and the display says what happened.
TEST_F(Transcripts, OnlyASuccessfulLoadIsStoredAsTheLastTranscript) {
  std::string good = SavedTranscript("good.cvt");
  std::string whole = *platform::ReadWholeFile(good);
  size_t cut = whole.find("waves") + 3;
  std::string damaged = dir_.Write("cut.cvt", whole.substr(0, cut));
  std::string large = dir_.Write("large.txt", "");
  std::filesystem::resize_file(large, kMaxTranscriptBytes + 1);  // sparse: no disk, and never read
  const uint64_t limitMb = kMaxTranscriptBytes >> 20;
  const struct {
    std::string path;
    TranscriptLoad::Result result;
    std::vector<std::string> lines;  // the display's lines afterwards (prefixes)
  } rows[] = {
      {dir_.File("missing.cvt"), TranscriptLoad::Result::CannotOpen, {"Reading '" + dir_.File("missing.cvt") + "' ..."}},
      {damaged, TranscriptLoad::Result::Damaged,
       {"alice : bold ", "bob wav",
        "errors in view transcript, read " + std::to_string(cut) + " bytes, code 0x1 (the text is cut short)"}},
      {large, TranscriptLoad::Result::TooLarge,
       {"Reading '" + large + "' ...", "*** " + large + " is too large to view: it has " + std::to_string(limitMb + 1) +
                                            " MB, and the transcript viewer shows files of up to " +
                                            std::to_string(limitMb) + " MB"}},
  };
  for (const auto& row : rows) {
    WriteIniString("Options", "Transcript", "before.cvt");
    MemoryDisplay viewer;
    EXPECT_EQ(LoadTranscript(viewer.Window(), row.path), row.result) << row.path;
    EXPECT_EQ(ReadIniString("Options", "Transcript", ""), "before.cvt") << row.path;
    std::vector<std::string> lines = viewer.Lines();
    ASSERT_EQ(lines.size(), row.lines.size()) << row.path;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, row.lines[i].size()), row.lines[i]);
  }
  MemoryDisplay viewer;
  EXPECT_EQ(LoadTranscript(viewer.Window(), good), TranscriptLoad::Result::Loaded);
  EXPECT_EQ(ReadIniString("Options", "Transcript", ""), good);
}

// A file that grows while it loads is read no further than the limit: the
// load stops there, says so, and is not stored.
TEST_F(Transcripts, AFileGrowingWhileItLoadsIsReadNoFurtherThanTheLimit) {
  std::string path = dir_.Write("growing.txt", std::string(kTranscriptPieceBytes, 'x'));
  std::filesystem::resize_file(path, kMaxTranscriptBytes);
  MemoryDisplay viewer;
  viewer.KeepWritten(false);
  TranscriptLoad load(viewer.Window(), path);
  ASSERT_TRUE(load.Step());
  {
    std::ofstream more(path, std::ios::binary | std::ios::app);
    more << "more than the limit";
  }
  while (load.Step()) {
  }
  EXPECT_EQ(load.GetResult(), TranscriptLoad::Result::Damaged);
  std::vector<std::string> lines = viewer.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "errors in view transcript, read " + std::to_string(kMaxTranscriptBytes) +
                              " bytes, code 0x1 (the file grew past the size the viewer shows)");
  EXPECT_EQ(ReadIniString("Options", "Transcript", ""), "");
}

// "Reading ..." shows until the file's first lines replace it; a display that
// goes away ends the load.
TEST_F(Transcripts, ALoadShowsReadingFirstAndEndsWithItsDisplay) {
  std::string path = SavedTranscript("chat.cvt");
  auto viewer = std::make_unique<MemoryDisplay>();
  viewer->SetBackground(0x654321);
  TranscriptLoad load(viewer->Window(), path);
  EXPECT_EQ(viewer->Text(), "Reading '" + path + "' ...\r\n");
  EXPECT_EQ(load.GetResult(), TranscriptLoad::Result::Loading);
  viewer.reset();
  EXPECT_FALSE(load.Step());
  EXPECT_EQ(load.GetResult(), TranscriptLoad::Result::Gone);
}

const size_t kWhole = std::string::npos;

// The reader, fed the text whole, in pieces of every small size and cut once at
// every position (inside control words, numbers, hex escapes, binary data,
// the header), reads the same runs and finds the same sound part.
TEST(RtfReader, PiecesSplitAnywhereReadAsTheWhole) {
  const struct {
    std::string rtf;
    size_t sound;  // kWhole: the whole text
    int open;
    std::string problem;
    std::string text;
  } rows[] = {
      {"{\\rtf1 abc}", kWhole, 0, "", "abc"},
      {"{\\rtf1 abc}trailing junk", 11, 0, "", "abc"},
      {"{\\rtf1 {\\b abc}", 15, 1, "the text is cut short", "abc"},
      {"{\\rtf1 a\\'4", 8, 1, "the text ends inside a hex escape", "a"},
      {"{\\rtf1 a\\'zz}", 8, 1, "a broken hex escape", "a"},
      {"{\\rtf1 a" + std::string(1, '\0') + "b}", 8, 1, "a zero byte", "a"},
      {"{\\rtf1 \\bin5 ab}", 7, 1, "binary data cut short", ""},
      {"{\\rtf1 \\bin2 }}x\\bin0 y}", kWhole, 0, "", "xy"},
      {"{\\rtf1 \\" + std::string(40, 'a') + " x}", 7, 1, "a control word that is too long", ""},
      {"{\\rtf1 \\" + std::string(32, 'a') + " x}", kWhole, 0, "", "x"},
      {"{\\rtf1 \\fs99999999999 x}", 7, 1, "a number that is too long", ""},
      {"{\\rtf1 \\fs9999999999 x\\fs-9999999999 y\\cf-5 z}", kWhole, 0, "", "xyz"},
      {"{\\rtf1 \\", 7, 1, "the text ends inside a control word", ""},
      {"{\\rtf1 \\par", 11, 1, "the text is cut short", "\r\n"},
      {"plain text", 0, 0, "no rich text header", ""},
      {"{\\rt", 0, 0, "no rich text header", ""},
      {"{\\rtf" + std::string(40, 'f') + " x}", 0, 0, "a control word that is too long", ""},
      {"", 0, 0, "no rich text header", ""},
      {"{\\rtf1 " + std::string(1000, '{') + "x", 1006, 1000, "groups nested too deeply", ""},
      {"{\\rtf1 a\\'e4\\u8364?b\\u252 xc\\u-4000 ?d\\\\\\{\\}\\~\\_\\tab\\line}", kWhole, 0, "",
       "a\xE4?b\xFC" "c?d\\{}\xA0-\t\r\n"},
      // What embeds more than text is dropped with its group: objects, their
      // data and results, pictures, fields with their results, shapes, and
      // every destination marked with "\*", known or not.
      {"{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result{\\pict\\dibitmap0 0A0B}}}b"
       "{\\pict\\pngblip\\picw10 89504E47}c{\\field q{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}d"
       "{\\*\\unknowndest e}f{\\shp{\\*\\shpinst{\\sp g}}}{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 00}}h"
       "{\\*\\generator w;}{\\info{\\title t}}i}",
       kWhole, 0, "", "abcdfhi"},
  };
  for (const auto& row : rows) {
    RtfReading whole = ReadRtfCut(row.rtf, {});
    EXPECT_EQ(TextOf(whole.runs), row.text) << row.rtf;
    EXPECT_EQ(whole.sound, row.sound == kWhole ? row.rtf.size() : row.sound) << row.rtf;
    EXPECT_EQ(whole.open, row.open) << row.rtf;
    EXPECT_EQ(whole.problem, row.problem) << row.rtf;
    for (size_t n = 1; n <= 9; ++n) EXPECT_EQ(ReadRtfCut(row.rtf, EveryNth(n, row.rtf.size())), whole) << row.rtf << " in pieces of " << n;
    for (size_t at = 0; at <= row.rtf.size(); ++at) EXPECT_EQ(ReadRtfCut(row.rtf, {at}), whole) << row.rtf << " cut at " << at;
  }
}

// Formats survive any cut too, and a file's tables cannot grow without bound:
// fonts past the first 1024 are not kept.
TEST(RtfReader, FormatsSurviveCutsAndTheTablesStayBounded) {
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset2 Symbol;}}"
                    "{\\colortbl ;\\red0\\green0\\blue255;}\\f0\\fs20 a\\b b\\b0\\i c\\i0\\ul d\\ulnone\\cf1 e\\cf0 "
                    "\\f1 f\\f0\\super g\\nosupersub\\up6 h\\up0\\highlight1 i}";
  RtfReading whole = ReadRtfCut(rtf, {});
  ASSERT_EQ(whole.runs.size(), 9u);
  EXPECT_STREQ(whole.runs[0].format.face, "Tahoma");
  EXPECT_EQ(whole.runs[0].format.pitchAndFamily, 0x20);
  EXPECT_TRUE(whole.runs[1].format.bold);
  EXPECT_TRUE(whole.runs[2].format.italic);
  EXPECT_TRUE(whole.runs[3].format.underline);
  EXPECT_EQ(whole.runs[4].format.colour, 0xFF0000u);
  EXPECT_EQ(whole.runs[5].format.charset, 2);
  EXPECT_TRUE(whole.runs[6].format.superscript);
  EXPECT_EQ(whole.runs[7].format.offset, 60);
  EXPECT_FALSE(whole.runs[8].format.autoBackground);
  for (size_t at = 0; at <= rtf.size(); ++at) EXPECT_EQ(ReadRtfCut(rtf, {at}), whole) << "cut at " << at;

  std::string fonts = "{\\rtf1{\\fonttbl";
  for (int i = 0; i < 3000; ++i) fonts += "{\\f" + std::to_string(i) + " Face" + std::to_string(i) + ";}";
  fonts += "}\\f2000 x\\f1000 y}";
  auto runs = RtfToRuns(fonts);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_STREQ(runs[0].format.face, CharFormat{}.face);
  EXPECT_STREQ(runs[1].format.face, "Face1000");
}

// What a TranscriptReader made of a file: its batches, the background and
// where it stopped.
struct TranscriptReading {
  std::vector<std::vector<DisplayRun>> batches;
  uint32_t background = 0;
  size_t readBytes = 0;
  std::string problem;
};

TranscriptReading ReadTranscriptCut(std::string_view file, TranscriptType type, size_t piece) {
  TranscriptReader reader(type);
  TranscriptReading reading;
  for (size_t from = 0; from < file.size() && !reader.Stopped(); from += piece) {
    reader.Feed(file.substr(from, piece));
    reading.batches.push_back(reader.TakeRuns());
  }
  reader.Finish();
  reading.batches.push_back(reader.TakeRuns());
  EXPECT_TRUE(reader.BackgroundKnown());
  reading.background = reader.Background();
  reading.readBytes = reader.ReadBytes();
  reading.problem = reader.Problem();
  return reading;
}

std::vector<DisplayRun> AllRuns(const TranscriptReading& reading) {
  std::vector<DisplayRun> runs;
  for (const auto& batch : reading.batches) runs.insert(runs.end(), batch.begin(), batch.end());
  return Joined(runs);
}

// A transcript file in pieces of any size reads as it does whole; while the
// file goes on, every batch ends with a line end.
TEST_F(Transcripts, TranscriptFilesInPiecesReadAsWhole) {
  struct Case {
    std::string file;
    TranscriptType type;
    uint32_t background;
    std::string text;
  };
  std::string saved = *platform::ReadWholeFile(SavedTranscript("chat.cvt", 0xA1B2C3));
  std::vector<Case> cases = {
      {saved, TranscriptType::Cvt, 0xA1B2C3, ""},
      {"{\\rtf1 bgcolor=00ff00\\par\r\n{\\rtf1 x\\par y}}", TranscriptType::Rtf, 0x00FF00, "x\r\ny"},
      // No line feed in the first 79 bytes: reading starts after them.
      {"{\\rtf1 bgcolor=0000FF" + std::string(58, ' ') + "{\\rtf1 z}", TranscriptType::Cvt, 0x0000FF, "z"},
      {"{\\rtf1 bgcolor=12", TranscriptType::Cvt, 0x12, ""},
      {"a\r\nb\rc\nd\r", TranscriptType::Txt, 0xFFFFFF, "a\r\nb\r\nc\r\nd\r\n"},
  };
  for (const Case& c : cases) {
    TranscriptReading whole = ReadTranscriptCut(c.file, c.type, c.file.size() + 1);
    EXPECT_EQ(whole.background, c.background) << c.file;
    if (!c.text.empty()) {
      EXPECT_EQ(TextOf(AllRuns(whole)), c.text) << c.file;
    }
    for (size_t piece = 1; piece <= 80; ++piece) {
      TranscriptReading cut = ReadTranscriptCut(c.file, c.type, piece);
      EXPECT_EQ(AllRuns(cut), AllRuns(whole)) << c.file << " in pieces of " << piece;
      EXPECT_EQ(cut.background, whole.background);
      EXPECT_EQ(cut.readBytes, whole.readBytes);
      EXPECT_EQ(cut.problem, whole.problem);
      for (size_t i = 0; i + 1 < cut.batches.size(); ++i) {
        std::string text = TextOf(cut.batches[i]);
        if (!text.empty()) {
          EXPECT_EQ(text.back(), '\n') << c.file << " batch " << i;
        }
      }
    }
  }
}

// A rich-text header the text spells, across pieces, runs and the cut of a
// long line, is neutralised as in every display line; a line without end is
// handed on in bounded batches.
TEST_F(Transcripts, HeadersInTheTextAreNeutralisedAndLongLinesComeInBoundedBatches) {
  std::string file = "{\\rtf1 x\\{\\\\r{\\b t}f y\\par \\{\\\\URTF\\par}";
  for (size_t piece = 1; piece <= file.size(); ++piece)
    EXPECT_EQ(TextOf(AllRuns(ReadTranscriptCut(file, TranscriptType::Rtf, piece))), "x{/rtf y\r\n{/URTF\r\n");

  std::string line;
  for (int i = 0; i < 30000; ++i) line += "ab\\{\\\\rtf";  // "ab{\rtf" 30000 times, no line end
  std::string longLine = "{\\rtf1 " + line + "}";
  for (size_t piece : {size_t{4093}, size_t{8191}, size_t{32768}}) {
    TranscriptReading reading = ReadTranscriptCut(longLine, TranscriptType::Rtf, piece);
    std::string text;
    for (const auto& batch : reading.batches) {
      std::string part = TextOf(batch);
      EXPECT_LE(part.size(), kMaxTranscriptLineBytes + piece);
      text += part;
    }
    EXPECT_EQ(text.size(), 30000u * 7);
    EXPECT_EQ(text.find("{\\"), std::string::npos) << "pieces of " << piece;
  }
}

}  // namespace
