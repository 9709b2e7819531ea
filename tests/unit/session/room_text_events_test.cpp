// Room text through the chat client: the markup pipeline's ports answered by
// the client, one whole display line per message in the style of its origin,
// the hide decision, the recent names and the user list's activity.
#include <string>
#include <vector>

#include "core/shared_settings.h"
#include "session/user_record.h"
#include "tests/unit/session/session_fixture.h"

namespace {

// Every test starts with the chat name "Tester" and a buddy file in its own directory. No room is
// entered.
class RoomTextEventsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    SetChatName("Tester");
    model().buddies.SetFilePath(dir_.File("buddies.txt"));
  }
  void Say(std::string_view user, std::string_view text, CategoryIndex category = kCategoryText,
           std::string_view extra = "", bool own = false) {
    // Each message's packet is 50 bytes, which is what a hidden message adds to FilteredBytes.
    client().RoomText(From(category, 50), RoomTextEvent{user, "Linux:1", text, extra, own});
  }
};

TEST_F(RoomTextEventsTest, EachMessageIsOneWholeLineInItsOriginsStyle) {
  model().buddies.AddBuddy("pal", true);
  model().users.AddUser("amy", kArriveTimeKnown);
  // Marking amy highlighted gives her lines the buddy text style and a bold name, without an
  // underline.
  model().users.UserMarks("amy", 1, kMarkHighlight);
  const struct {
    const char* name;
    const char* user;
    CategoryIndex category;
    bool own;
    LineStyle style;
    std::vector<int> sounds;
    // The message text, without its line break, is what the spam filter compares.
    bool underlined, bold;  // the name column: a buddy's or the user's own name, a temporary friend
  } rows[] = {
      {"other", "zed", kCategoryText, false, LineStyle::Chat, {21}, false, false},
      {"buddy", "PAL", kCategoryText, false, LineStyle::BudTxt, {16}, true, false},
      {"highlighted", "amy", kCategoryText, false, LineStyle::BudTxt, {16}, false, true},
      {"own by name", "tester", kCategoryText, false, LineStyle::Speak, {12}, true, false},
      {"own echo", "someone", kCategoryText, true, LineStyle::Speak, {12}, false, false},
      {"emote", "zed", kCategoryEmote, false, LineStyle::Emote, {23}, false, false},
      {"thought", "pal", kCategoryThought, false, LineStyle::Thought, {18}, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    surface_.sounds.Clear();
    // The count is taken after Clear, so the assertion below counts only this message's write.
    const size_t before = display_.Written().size();
    // A text of its own each time: the spam filter drops repeats.
    const std::string text = std::string("hello there, says the ") + row.name;
    Say(row.user, text, row.category, "", row.own);
    ASSERT_EQ(display_.Written().size(), before + 1);  // one whole line
    const auto runs = display_.Runs();
    // Two runs: the name column, then the text ending in CRLF in the style of where it came from.
    ASSERT_EQ(runs.size(), 2u);
    CharFormat name = StyleFormat(LineStyle::Name);
    name.underline = row.underlined;
    name.bold |= row.bold;
    EXPECT_EQ(runs[0].format, name);
    EXPECT_EQ(runs[1].text, text + "\r\n");
    EXPECT_EQ(runs[1].format, StyleFormat(row.style));
    EXPECT_EQ(surface_.sounds.Played(), row.sounds);
  }
}

TEST_F(RoomTextEventsTest, MarkupIsConvertedAndLineBreaksOfOthersFolded) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } rows[] = {
      {"colour tag", "<red>hot</red> stuff", "hot stuff"},
      {"bold escape kept as format", "\x1B[1mbold\x1B[x1m", "bold"},
      {"line breaks", "one\r\n\r\ntwo\tthree", "one two three"},
      {"font tag", "<font face=\"Arial\" size=\"12\">x</font>", "x"},
      {"client marker cut", "hi<font CRVL ~w1~>", "hi"},
      {"zero byte ends the text", std::string("ab\0cd", 5), "ab"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    Say("zed", row.text);
    // The shown text is always "name : " followed by the converted text. Tags, escapes and the
    // client marker are removed, and CR, LF and tab become single spaces.
    EXPECT_EQ(display_.Lines(), std::vector<std::string>{"zed : " + row.shown});
  }
}

TEST_F(RoomTextEventsTest, HiddenAndStruckOutUsersAreCountedAsFilteredByTheirPacket) {
  graph().filters.IgnoreUser("spammer", 1, kIgnoreQuiet);
  model().users.AddUser("troll", kArriveTimeKnown);
  model().users.ToggleStrikeout("troll");
  Say("spammer", "buy now");
  Say("troll", "blah");
  Say(std::string(33, 'x'), "long name");
  // Each of these four dropped messages adds its 50-byte packet, which makes 200. None of their
  // senders is added to the recent names.
  Say("bad\nname", "control byte");
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(client().FilteredBytes(), 4u * 50u);
  EXPECT_TRUE(client().recentNames().Names().empty());
  // Raw mode shows them all but the ones no line can carry.
  graph().SetRawMode(true);
  Say("spammer", "buy now");
  Say("troll", "blah");
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"spammer : buy now", "troll : blah"}));
}

TEST_F(RoomTextEventsTest, AHiddenStyleShowsNothingAndCountsNothing) {
  // A hidden style is not a filter: the message is dropped without adding its bytes to
  // FilteredBytes.
  ShowStyle(LineStyle::Emote, false);
  Say("zed", "waves", kCategoryEmote);
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(client().FilteredBytes(), 0u);
}

TEST_F(RoomTextEventsTest, SpeakersAreNotedInTheUserListAndTheRecentNames) {
  std::vector<std::string> shown;
  auto relay = client().shownLines().Subscribe(
      [&](const ShownLine& line) { shown.push_back(std::string(line.user) + " : " + std::string(line.text)); });
  model().users.AddUser("amy", kArriveTimeKnown);
  // The marker in the extra text sets the Corvelle client bit and port 8080 on amy's row. Speaking
  // also stamps her last activity time.
  Say("amy", "hi", kCategoryText, "<font CRVL ~w3,10.0.0.2:8080~>");
  const auto record = model().users.Record("amy");
  ASSERT_TRUE(record);
  EXPECT_NE(record->lastActiveAt, 0u);
  EXPECT_TRUE(record->clientBits & kBitCorvelle);
  EXPECT_EQ(record->port, 8080);
  // A speaker without a row and without a marker is not added.
  Say("ghost", "boo");
  EXPECT_FALSE(model().users.Contains("ghost"));
  // Recent names keep speakers in the order they spoke, even ghost, who has no row in the user
  // list.
  EXPECT_EQ(client().recentNames().Names(), (std::vector<std::string>{"amy", "ghost"}));
  EXPECT_EQ(shown.back(), "ghost : boo");
}

TEST_F(RoomTextEventsTest, HostileTextStaysOneBoundedLine) {
  model().buddies.AddBuddy("zed", true);  // past the spam filter, which would drop such noise
  display_.Clear();
  const size_t before = display_.Written().size();
  // Each hostile text, whether a 70000-character run of '<', 5000 escapes or a fade tag with 3000
  // '#', is still one write that starts with "zed : ".
  const std::string flood(70000, '<');
  Say("zed", flood);
  Say("zed", std::string(5000, '\x1B'));
  Say("zed", "<fade #ff0000 #00ff00 #0000ff " + std::string(3000, '#') + ">x</fade>");
  EXPECT_EQ(display_.Written().size(), before + 3);
  for (const std::string& line : display_.Lines()) EXPECT_EQ(line.rfind("zed : ", 0), 0u);
}

}  // namespace
