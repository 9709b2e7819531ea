// The incoming room-text pipeline: its gates, its conversions by origin and
// settings, the identification block, and what reaches the display.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "session/room_text.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

// Ports that answer from their settings and record every call in order.
class RecordingPorts : public RoomTextPorts {
 public:
  // The answers these ports give: each set or map is read by the matching override below. A sender
  // missing from origins counts as Origin::Other, and an empty badWord never drops a line.
  bool raw = false;
  std::set<LineKind> hiddenKinds;
  std::set<std::string> ignored;
  std::map<std::string, Origin> origins;
  std::set<std::string> spammers;
  std::string badWord;  // lines whose plain text holds it are dropped

  // What the pipeline did. calls keeps one entry per recording override in call order, so a test
  // can compare the whole sequence. identity holds the block passed to the last NoteActivity call,
  // and the shown fields hold the last line given to Show. shownStyle starts at Debug, so a line
  // that never reaches Show fails any check that expects a style.
  std::vector<std::string> calls;
  ClientIdentity identity;
  std::string shownText;
  LineStyle shownStyle = LineStyle::Debug;
  int shownSound = 0;

  bool RawMode() override { return raw; }
  // Only kinds listed in hiddenKinds are hidden; an empty set shows every kind.
  bool KindShown(LineKind kind) override { return !hiddenKinds.count(kind); }
  bool Ignored(std::string_view sender) override { return ignored.count(std::string(sender)) > 0; }
  void CountDropped(size_t bytes) override { calls.push_back("dropped " + std::to_string(bytes)); }
  Origin OriginOf(std::string_view sender) override {
    auto it = origins.find(std::string(sender));
    return it == origins.end() ? Origin::Other : it->second;
  }
  // SpamDrops records the text as it arrived, tags included (for example "<b>x</b>"), while
  // WordsDrop records the plain text ("x"). GatesInTheirOrder relies on this difference to tell
  // the two gates apart.
  bool SpamDrops(std::string_view sender, std::string_view text, LineKind) override {
    calls.push_back("spam test " + Visible(text));
    return spammers.count(std::string(sender)) > 0;
  }
  bool WordsDrop(std::string_view, std::string_view plainText) override {
    calls.push_back("word test " + Visible(plainText));
    return !badWord.empty() && plainText.find(badWord) != std::string_view::npos;
  }
  void CountOwnLine() override { calls.push_back("own line"); }
  // Keeps the identity so IdentificationBlock can read what the pipeline parsed out of the line.
  void NoteActivity(std::string_view sender, const ClientIdentity& noted, Origin) override {
    calls.push_back("activity " + std::string(sender));
    identity = noted;
  }
  void Show(const ShownRoomLine& line) override {
    calls.push_back("show");
    shownText = Visible(line.text);
    shownStyle = line.textStyle;
    shownSound = line.soundEvent;
  }
  // Only the sound event is recorded, so the gate table can check which sound each origin and kind
  // gets.
  void Alert(const ShownRoomLine& line) override { calls.push_back("alert " + std::to_string(line.soundEvent)); }
};

// One row of the conversion table. The defaults describe an ordinary Speak line from "bob" under
// the default style with rich text on, shown as Chat with sound 21. Rows for the user or a friend
// override textStyle and sound.
struct Case {
  const char* name;
  const char* text;
  LineKind kind = LineKind::Speak;
  const char* sender = "bob";
  uint32_t style = kDefaultStyle;
  bool richText = true;
  const char* shown = nullptr;  // the text shown; nullptr when the line is dropped
  LineStyle textStyle = LineStyle::Chat;
  int sound = 21;
};

// Each constant clears one bit of the default style, so a row can switch off a single conversion
// while every other one stays on.
constexpr uint32_t kNoColours = kDefaultStyle & ~uint32_t(kStyleColours);
constexpr uint32_t kNoRainbow = kDefaultStyle & ~uint32_t(kStyleRainbow);

// The sounds follow the origin and the kind: others get 21, 22 and 23 for speak, think and emote,
// the user gets 12, 13 and 14, and a friend gets 16, 17 and 18. A friend's spoken line also
// changes style from Chat to BudTxt. Thoughts and emotes lose their tags unless kStyleThoughts or
// kStyleEmotes is set. With a style word of 0, tags are removed but escapes stay, while richText
// false removes both.
TEST(HandleRoomText, ConversionsByKindAndSettings) {
  const Case rows[] = {
      {"plain", "hello", LineKind::Speak, "bob", kDefaultStyle, true, "hello"},
      {"bold tags", "<b>hi</b>", LineKind::Speak, "bob", kDefaultStyle, true, "^[1mhi^[x1m"},
      {"bold not accepted", "<b>hi</b> <i>x</i>", LineKind::Speak, "bob", kStyleItalic, true, "hi ^[2mx^[x2m"},
      {"thought without styled thoughts", "<b>hm</b> ^[31mx", LineKind::Think, "bob", kDefaultStyle, true, "hm x",
       LineStyle::Thought, 22},
      {"styled thought", "<b>hm</b>", LineKind::Think, "bob", kDefaultStyle | kStyleThoughts, true,
       "^[1mhm^[x1m", LineStyle::Thought, 22},
      {"emote without styled emotes", "<i>waves</i>", LineKind::Emote, "bob", kDefaultStyle, true, "waves",
       LineStyle::Emote, 23},
      {"styled emote", "<i>waves</i>", LineKind::Emote, "bob", kDefaultStyle | kStyleEmotes, true,
       "^[2mwaves^[x2m", LineStyle::Emote, 23},
      {"standard colours off", "<red>x</red> <#ff0000>y", LineKind::Speak, "bob", kNoColours, true,
       "x</red> <#ff0000>y"},
      {"colours", "<red>x</red>", LineKind::Speak, "bob", kDefaultStyle, true, "^[38mx^[m"},
      {"big text", "^[8mBIG^[x8m", LineKind::Speak, "bob", kDefaultStyle, true, "BIG"},
      {"fonts", "<font face=\"Arial\" size=\"14\">f</font>", LineKind::Speak, "bob", kDefaultStyle, true,
       "^[fArial;14mf^[xfm"},
      {"fonts off", "<font face=\"Arial\">f</font>^[fX;1mg", LineKind::Speak, "bob", kDefaultStyle & ~uint32_t(kStyleFonts),
       true, "fg"},
      {"fonts of friends only", "<font face=\"Arial\">f</font>", LineKind::Speak, "bob",
       kDefaultStyle | kStyleFonts | kStyleFontsFriendsOnly, true, "f"},
      {"fonts of a friend", "<font face=\"Arial\">f</font>", LineKind::Speak, "pal",
       kDefaultStyle | kStyleFonts | kStyleFontsFriendsOnly, true, "^[fArial;mf^[xfm", LineStyle::BudTxt, 16},
      {"fade rendered", "<fade #ff0000>ab</fade>", LineKind::Speak, "bob", kDefaultStyle, true, "^[#ff0000mab"},
      {"fade removed", "<fade #ff0000>ab</fade><alt #00ff00>c</alt>", LineKind::Speak, "bob", kNoRainbow, true,
       "abc"},
      {"no rich text", "<b>b</b>^[1mc<fade #ff0000>d</fade><font face=\"A\">e", LineKind::Speak, "bob",
       kDefaultStyle, false, "bcde"},
      {"style word 0", "<b>b</b>^[1mc", LineKind::Speak, "bob", 0, true, "b^[1mc"},
      {"own line", "<b>me</b>", LineKind::Speak, "me", kDefaultStyle, true, "^[1mme^[x1m", LineStyle::Speak, 12},
      {"own emote", "x", LineKind::Emote, "me", kDefaultStyle, true, "x", LineStyle::Emote, 13},
      {"own thought", "x", LineKind::Think, "me", kDefaultStyle, true, "x", LineStyle::Thought, 14},
      {"friend's emote", "x", LineKind::Emote, "pal", kDefaultStyle, true, "x", LineStyle::Emote, 17},
      {"friend's thought", "x", LineKind::Think, "pal", kDefaultStyle, true, "x", LineStyle::Thought, 18},
      {"others' line breaks fold", "a\r\n\tb\tc", LineKind::Speak, "bob", kDefaultStyle, true, "a b c"},
      {"a friend's stay", "a\r\nb", LineKind::Speak, "pal", kDefaultStyle, true, "a\r\nb", LineStyle::BudTxt, 16},
  };
  // Each row gets fresh ports, so no call, shown text or identity carries over from the row
  // before. "me" is the user and "pal" is a friend, and any other sender counts as Other.
  for (const Case& row : rows) {
    RecordingPorts ports;
    ports.origins = {{"me", Origin::Self}, {"pal", Origin::Friend}};
    RoomTextSettings settings;
    settings.style = row.style;
    settings.richText = row.richText;
    settings.depth = 8;
    std::string text = Esc(row.text);
    // Every row in this table is expected to reach the display, so only the conversions differ
    // between rows.
    EXPECT_EQ(HandleRoomText({row.sender, text, row.kind}, settings, ports), RoomTextOutcome::Shown) << row.name;
    EXPECT_EQ(ports.shownText, row.shown) << row.name;
    EXPECT_EQ(ports.shownStyle, row.textStyle) << row.name;
    EXPECT_EQ(ports.shownSound, row.sound) << row.name;
  }
}

// Each row checks the outcome and the exact calls made. The 33-character sender is refused even
// though raw mode is on, so the length gate runs before raw mode is read. Its "dropped 8" is the
// byte length of "<b>x</b>". A hidden kind is dropped without being counted, while an ignored
// sender is counted. A spammer stops before the word test. Raw mode, friends and the user skip the
// ignore, spam and word gates, and the user's lines add "own line" before the activity note.
TEST(HandleRoomText, GatesInTheirOrder) {
  const std::string name32(32, 'n'), name33(33, 'n');
  const struct {
    const char* name;
    std::string sender;
    bool raw;
    bool ownLine;
    RoomTextOutcome outcome;
    std::vector<std::string> calls;
  } rows[] = {
      {"anyone", "bob", false, false, RoomTextOutcome::Shown,
       {"spam test <b>x</b>", "word test x", "activity bob", "show", "alert 21"}},
      {"32 characters", name32, false, false, RoomTextOutcome::Shown,
       {"spam test <b>x</b>", "word test x", "activity " + name32, "show", "alert 21"}},
      {"33 characters", name33, true, false, RoomTextOutcome::LongSender, {"dropped 8"}},
      {"hidden kind", "bob", false, false, RoomTextOutcome::KindHidden, {}},
      {"ignored", "ig", false, false, RoomTextOutcome::Ignored, {"dropped 8"}},
      {"spammer", "spammer", false, false, RoomTextOutcome::Spam, {"spam test <b>x</b>"}},
      {"bad word", "potty", false, false, RoomTextOutcome::Words, {"spam test <b>x</b>", "word test x"}},
      {"raw mode passes every gate", "ig", true, false, RoomTextOutcome::Shown, {"activity ig", "show", "alert 21"}},
      {"friends pass the filters", "pal", false, false, RoomTextOutcome::Shown,
       {"activity pal", "show", "alert 16"}},
      {"own lines are counted", "me", false, false, RoomTextOutcome::Shown,
       {"own line", "activity me", "show", "alert 12"}},
      {"a line marked as own", "bob", false, true, RoomTextOutcome::Shown,
       {"own line", "activity bob", "show", "alert 12"}},
  };
  // The bad word and the hidden kind are set only for the rows that test them, so every other row
  // passes those gates.
  for (const auto& row : rows) {
    RecordingPorts ports;
    ports.raw = row.raw;
    ports.origins = {{"me", Origin::Self}, {"pal", Origin::Friend}};
    ports.ignored = {"ig"};
    ports.spammers = {"spammer"};
    if (row.sender == "potty") ports.badWord = "x";
    if (row.outcome == RoomTextOutcome::KindHidden) ports.hiddenKinds = {LineKind::Speak};
    // The last two fields are the separate identification text and the flag that marks the line as
    // the user's own. The "a line marked as own" row gets the user's sound, 12, for bob's line
    // through that flag.
    IncomingRoomLine line{row.sender, "<b>x</b>", LineKind::Speak, std::nullopt, row.ownLine};
    EXPECT_EQ(HandleRoomText(line, RoomTextSettings{}, ports), row.outcome) << row.name;
    EXPECT_EQ(ports.calls, row.calls) << row.name;
  }
}

// Fonts are off in every row, so the font-tag identification blocks never reach the shown text. A
// line without any block is expected to give kClientActivity. A separate identification text is
// read in place of the line, so "^[0m" gives kClientCheeta even though the line holds this
// program's block, and an empty separate text gives kClientUnknown.
TEST(HandleRoomText, IdentificationBlock) {
  const struct {
    const char* text;
    std::optional<std::string_view> identification;
    const char* shown;
    uint32_t value;
  } rows[] = {
      {"hi<font CRVL ~w1,10.0.0.2:81~>", std::nullopt, "hi", kClientCorvelle | 1},
      {"hi<font ext ff>", std::nullopt, "hi", kClientCheeta},
      {"a<font ext x><font CRVL ~>", std::nullopt, "a", kClientCorvelle},  // this program's block first
      {"plain", std::nullopt, "plain", kClientActivity},
      {"hi<font CRVL ~>", std::string_view("^[0m"), "hi", kClientCheeta},  // a separate text is used instead
      {"hi", std::string_view(""), "hi", kClientUnknown},
  };
  for (const auto& row : rows) {
    RecordingPorts ports;
    // The identification text is kept in a local string that lives as long as the line, because
    // the line keeps only a view into it.
    std::string identification = row.identification ? Esc(*row.identification) : "";
    IncomingRoomLine line{"bob", row.text, LineKind::Speak,
                          row.identification ? std::optional<std::string_view>(identification) : std::nullopt};
    RoomTextSettings settings;
    settings.style = kDefaultStyle & ~uint32_t(kStyleFonts);
    ASSERT_EQ(HandleRoomText(line, settings, ports), RoomTextOutcome::Shown) << row.text;
    EXPECT_EQ(ports.shownText, row.shown) << row.text;
    EXPECT_EQ(ports.identity.value, row.value) << row.text;
  }
  RecordingPorts ports;
  HandleRoomText({"bob", "x<font CRVL ~w1,10.0.0.2:81~>"}, RoomTextSettings{}, ports);
  EXPECT_EQ(ports.identity.serverAddress, "10.0.0.2");
  EXPECT_EQ(ports.identity.serverPort, 81);
}

// The same ports are used for every call here, so each check reads the fields left by the call
// just before it.
TEST(HandleRoomText, LimitsOfAHostileLine) {
  RecordingPorts ports;
  std::string huge(5000, 'a');
  ASSERT_EQ(HandleRoomText({"bob", huge}, RoomTextSettings{}, ports), RoomTextOutcome::Shown);
  // The 5000-byte line is cut to kIncomingTextLimit before it is shown.
  EXPECT_EQ(ports.shownText.size(), kIncomingTextLimit);
  // A zero byte ends the text.
  std::string zero("ab\0cd", 5);
  HandleRoomText({"bob", zero}, RoomTextSettings{}, ports);
  EXPECT_EQ(ports.shownText, "ab");
  // The identification text is read up to 512 bytes: a block whose end lies
  // beyond them does not parse.
  std::string block = "<font CRVL ~w1" + std::string(600, ' ') + "~>";
  HandleRoomText({"bob", "x", LineKind::Speak, std::string_view(block)}, RoomTextSettings{}, ports);
  // The block's closing "~>" lies past the 512-byte read, so no block is found and the identity
  // stays at kClientUnknown.
  EXPECT_EQ(ports.identity.value, kClientUnknown);
  // The block is found beyond the text limit too.
  std::string late = std::string(3000, 'a') + "<font CRVL ~w3~>";
  HandleRoomText({"bob", late}, RoomTextSettings{}, ports);
  // The block starts at byte 3000, past the text limit, and is still parsed: "~w3" gives
  // kClientCorvelle | 3.
  EXPECT_EQ(ports.identity.value, kClientCorvelle | 3);
}

// Every run that holds a line break or a tab becomes a single space, along with the spaces around
// it: "a \r\n\tb" gives "a b". A run of spaces alone is kept, and a trailing tab becomes a
// trailing space. The folding happens in place, so the check reads up to the first zero byte
// rather than the string's size.
TEST(RoomTextSteps, FoldLineBreaks) {
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"a\r\nb", "a b"},     {"a \r\n\tb", "a b"},   {"a  b", "a  b"},  // spaces alone stay
      {"\r\n", " "},         {"a\tb\t", "a b "},     {"", ""},
  };
  for (const auto& row : rows) {
    std::string text = row.text;
    FoldLineBreaks(text.data());
    EXPECT_EQ(std::string(text.c_str()), row.expected) << row.text;
  }
}

// The alert line is the sender, " : ", any extra part followed by a space, and then the text with
// escapes, tags and fades removed, ending in CRLF. With no sender, the separator is left out and
// only the text and CRLF remain.
TEST(RoomTextSteps, AlertLineIsPlain) {
  EXPECT_EQ(AlertLine("bob", "", Esc("^[1mhi^[x1m <b>x</b><fade #ff0000>y")), "bob : hi xy\r\n");
  EXPECT_EQ(AlertLine("bob", "<arrives>", " "), "bob : <arrives>  \r\n");
  EXPECT_EQ(AlertLine("", "", "system"), "system\r\n");
}

}  // namespace
