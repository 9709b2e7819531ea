// The category gate and the common user line.
#include <string>
#include <vector>

#include "protocol/category_table.h"
#include "protocol/user_lines.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// Fixture that replaces each outlet the user-line code consults with a lambda over its own fields,
// so a test chooses the one hidden style and reads back the filtered byte count, the recent names
// and the transcript lines.
class UserLines : public ProtocolTest {
 protected:
  void SetUp() override {
    // The base setup runs first, and the outlets below are then set on top of it.
    ProtocolTest::SetUp();
    // Exactly one style, hidden_, is refused. Each list outlet below matches a single literal
    // name, so a row picks a list just by naming its user "ignored", "filtered" or "hidden".
    Outlets().styleShown.Set([this](LineStyle style) { return style != hidden_; });
    Outlets().isIgnored.Set([](std::string_view u) { return u == "ignored"; });
    Outlets().nameFiltered.Set([](std::string_view u) { return u == "filtered"; });
    Outlets().hiddenUser.Set([](std::string_view u) { return u == "hidden"; });
    // Adds up the byte counts handed over for rejected lines. Tests reset filtered_ before each
    // check.
    Outlets().countFiltered.Set([this](unsigned bytes) { filtered_ += bytes; });
    Outlets().addRecentName.Set([this](std::string_view u) { recent_.push_back(std::string(u)); });
    // The user, " : ", then prefix and text with nothing between them. This is why the display
    // shows "sunny * " while the transcript shows "sunny : ".
    Outlets().transcript.Set([this](std::string_view u, std::string_view p, std::string_view t) {
      transcript_.push_back(std::string(u) + " : " + std::string(p) + std::string(t));
    });
  }
  // Debug is the default, so ordinary lines stay visible unless a row hides another style.
  LineStyle hidden_ = LineStyle::Debug;
  unsigned filtered_ = 0;
  std::vector<std::string> recent_, transcript_;
};

TEST_F(UserLines, GateFollowsRawModeFlagsAndLists) {
  const struct {
    const char* name;
    bool raw;
    LineStyle hidden;
    CategoryIndex category;
    const char* user;
    bool shows;
    unsigned filtered;
  } rows[] = {
      {"plain", false, LineStyle::Debug, kCategoryText, "sunny", true, 0},
      {"style hidden", false, LineStyle::Chat, kCategoryText, "sunny", false, 0},
      {"always shown", false, LineStyle::Arrive, kCategoryLogin, "sunny", true, 0},
      {"no user", false, LineStyle::Debug, kCategoryText, "", true, 0},
      {"ignored", false, LineStyle::Debug, kCategoryText, "ignored", false, 40},
      {"filtered", false, LineStyle::Debug, kCategoryEmote, "filtered", false, 40},
      {"hidden user", false, LineStyle::Debug, kCategoryAway, "hidden", false, 40},
      {"hidden style before lists", false, LineStyle::Chat, kCategoryText, "ignored", false, 0},
      {"raw mode", true, LineStyle::Chat, kCategoryText, "ignored", true, 0},
  };
  // Traces: "ignored" passes the style check, fails the ignore list and counts the 40 bytes.
  // "hidden style before lists" fails on its Chat style with 0 counted, so the lists are never
  // reached. "raw mode" shows despite both. The login category shows even with Arrive hidden.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    filtered_ = 0;
    hidden_ = row.hidden;
    Outlets().rawMode.Set([&] { return row.raw; });
    EXPECT_EQ(CategoryShows(Category(row.category), row.user, 40), row.shows);
    EXPECT_EQ(filtered_, row.filtered);
  }
}

TEST_F(UserLines, NameColumnFormats) {
  const struct {
    int column;
    std::string expected;
  } rows[] = {
      {0, "sunny : "},
      {1, "sunny" + std::string(27, ' ') + " : "},
      {2, std::string(27, ' ') + "sunny : "},
      {7, "???sunny"},
  };
  for (const auto& row : rows) {
    Outlets().nameColumn.Set([&] { return row.column; });
    EXPECT_EQ(NameColumn("sunny", " : "), row.expected);
  }
  Outlets().nameColumn.Set([] { return 2; });
  // A 41-character name in mode 2 is cut to its first 32 characters, with no padding and the
  // trailing X lost.
  EXPECT_EQ(NameColumn(std::string(40, 'n') + "X", " * "), std::string(32, 'n') + " * ");
}

TEST_F(UserLines, ShowsNamePrefixAndTextInTheirStyles) {
  // The arrival category puts out two runs: the name column in the Name style, then the text in
  // the Arrive style ended by CRLF. The name also goes to the recent list and the transcript.
  EXPECT_TRUE(ShowUserLine(connection_, "sunny", Category(kCategoryEnters), display_.Window(), " "));
  auto runs = display_.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "sunny * ");
  EXPECT_EQ(runs[0].format, StyleFormat(LineStyle::Name));
  EXPECT_EQ(runs[1].text, "<arrives>  \r\n");
  EXPECT_EQ(runs[1].format, StyleFormat(LineStyle::Arrive));
  EXPECT_EQ(recent_, std::vector<std::string>{"sunny"});
  EXPECT_EQ(transcript_, std::vector<std::string>{"sunny : <arrives>  "});
}

TEST_F(UserLines, HiddenLinesReachNeitherDisplayNorTranscript) {
  hidden_ = LineStyle::Chat;
  // The first line fails on its hidden Chat style, so nothing is counted for it. The second is an
  // emote from an ignored user, so only its 5 bytes of "hello" reach countFiltered.
  EXPECT_FALSE(ShowUserLine(connection_, "sunny", Category(kCategoryText), display_.Window(), "hello"));
  EXPECT_FALSE(ShowUserLine(connection_, "ignored", Category(kCategoryEmote), display_.Window(), "hello"));
  EXPECT_EQ(display_.Text(), "");
  EXPECT_TRUE(transcript_.empty());
  EXPECT_TRUE(recent_.empty());
  EXPECT_EQ(filtered_, 5u);
}

}  // namespace
