// Room text through the chat client: the markup pipeline's ports answered by
// the client, one whole display line per message in the style of its origin,
// the hide decision, the recent names and the user list's activity.
#include <string>
#include <vector>

#include "core/shared_settings.h"
#include "session/user_record.h"
#include "tests/unit/session/session_fixture.h"

namespace {

class RoomTextEventsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    SetChatName("Tester");
    client_.model().buddies.SetFilePath(dir_.File("buddies.txt"));
  }
  void Say(std::string_view user, std::string_view text, CategoryIndex category = kCategoryText,
           std::string_view extra = "", bool own = false) {
    client_.RoomText(From(category, 50), RoomTextEvent{user, "Linux:1", text, extra, own});
  }
  ChatRoomModel& model() { return client_.model(); }
};

TEST_F(RoomTextEventsTest, EachMessageIsOneWholeLineInItsOriginsStyle) {
  model().buddies.AddBuddy("pal", true);
  model().users.AddUser("amy", kArriveTimeKnown);
  model().users.UserMarks("amy", 1, kMarkHighlight);
  const struct {
    const char* name;
    const char* user;
    CategoryIndex category;
    bool own;
    LineStyle style;
    std::vector<int> sounds;
  } rows[] = {
      {"other", "zed", kCategoryText, false, LineStyle::Chat, {21}},
      {"buddy", "PAL", kCategoryText, false, LineStyle::BudTxt, {16}},
      {"highlighted", "amy", kCategoryText, false, LineStyle::BudTxt, {16}},
      {"own by name", "tester", kCategoryText, false, LineStyle::Speak, {12}},
      {"own echo", "someone", kCategoryText, true, LineStyle::Speak, {12}},
      {"emote", "zed", kCategoryEmote, false, LineStyle::Emote, {23}},
      {"thought", "pal", kCategoryThought, false, LineStyle::Thought, {18}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    recorder_.Clear();
    const size_t before = display_.Written().size();
    Say(row.user, "hello there", row.category, "", row.own);
    ASSERT_EQ(display_.Written().size(), before + 1);  // one whole line
    const auto runs = display_.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format, StyleFormat(LineStyle::Name));
    EXPECT_EQ(runs[1].text, "hello there\r\n");
    EXPECT_EQ(runs[1].format, StyleFormat(row.style));
    EXPECT_EQ(recorder_.Sounds(), row.sounds);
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
    EXPECT_EQ(display_.Lines(), std::vector<std::string>{"zed : " + row.shown});
  }
}

TEST_F(RoomTextEventsTest, HiddenAndStruckOutUsersAreCountedAsFilteredByTheirPacket) {
  surroundings_.hiddenUsers = {"spammer"};
  model().users.AddUser("troll", kArriveTimeKnown);
  model().users.ToggleStrikeout("troll");
  Say("spammer", "buy now");
  Say("troll", "blah");
  Say(std::string(33, 'x'), "long name");
  Say("bad\nname", "control byte");
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(client_.FilteredBytes(), 4u * 50u);
  EXPECT_TRUE(client_.recentNames().Names().empty());
  // Raw mode shows them all but the ones no line can carry.
  client_.SetRawMode(true);
  Say("spammer", "buy now");
  Say("troll", "blah");
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"spammer : buy now", "troll : blah"}));
}

TEST_F(RoomTextEventsTest, AHiddenStyleShowsNothingAndCountsNothing) {
  surroundings_.hiddenStyle = LineStyle::Emote;
  Say("zed", "waves", kCategoryEmote);
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(client_.FilteredBytes(), 0u);
}

TEST_F(RoomTextEventsTest, SpeakersAreNotedInTheUserListAndTheRecentNames) {
  model().users.AddUser("amy", kArriveTimeKnown);
  Say("amy", "hi", kCategoryText, "<font CRVL ~w3,10.0.0.2:8080~>");
  const auto record = model().users.Record("amy");
  ASSERT_TRUE(record);
  EXPECT_NE(record->lastActiveAt, 0u);
  EXPECT_TRUE(record->clientBits & kBitCorvelle);
  EXPECT_EQ(record->port, 8080);
  // A speaker without a row and without a marker is not added.
  Say("ghost", "boo");
  EXPECT_FALSE(model().users.Contains("ghost"));
  EXPECT_EQ(client_.recentNames().Names(), (std::vector<std::string>{"amy", "ghost"}));
  EXPECT_EQ(surroundings_.transcript.back(), "ghost : boo");
}

TEST_F(RoomTextEventsTest, HostileTextStaysOneBoundedLine) {
  const std::string flood(70000, '<');
  Say("zed", flood);
  Say("zed", std::string(5000, '\x1B'));
  Say("zed", "<fade #ff0000 #00ff00 #0000ff " + std::string(3000, '#') + ">x</fade>");
  EXPECT_EQ(display_.Written().size(), 3u);  // nothing was written before
  for (const std::string& line : display_.Lines()) EXPECT_EQ(line.rfind("zed : ", 0), 0u);
}

}  // namespace
