// One composed line to the room: the request of its kind, the local echo
// where the server does not return the line, and the one line kind's places
// on the wire and in the display.
#include <string>
#include <vector>

#include "core/shared_settings.h"
#include "protocol/line_kind.h"
#include "protocol/local_echo.h"
#include "protocol/room_line.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// The fixture's UseYcht and UseYmsg switch the one shared connection between protocols from row to
// row.
class RoomLine : public ProtocolTest {};

// In YMSG a sent line comes back as the user's own RoomText event whose tag follows the kind; a
// failed send shows nothing, and YCHT never shows anything locally. A null textMode skips the
// field check.
TEST_F(RoomLine, YmsgEchoesTheSentLineAsTheUsersOwnAndYchtLeavesItToTheServer) {
  const struct {
    bool ycht;
    LineKind kind;
    bool sendFails;
    const char* textMode;  // YMSG: the TextMode field's value
    std::vector<std::string> shown;
  } rows[] = {
      {false, LineKind::Speak, false, "1", {"RoomText(yahootext) Linux:1|Tester|hi<font CRVL ~>||own"}},
      {false, LineKind::Think, false, "3",
       {"RoomText(yahoothought) Linux:1|Tester|. o O ( \x1B[*mhi\x1B[%m )<font CRVL ~>||own"}},
      {false, LineKind::Emote, false, "2", {"RoomText(yahooemote) Linux:1|Tester|hi<font CRVL ~>||own"}},
      {false, LineKind::Speak, true, "1", {}},
      {true, LineKind::Speak, false, nullptr, {}},
      {true, LineKind::Emote, false, nullptr, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.ycht ? "ycht " : "ymsg ") + std::to_string(static_cast<int>(row.kind)) +
                 (row.sendFails ? " failing" : ""));
    if (row.ycht) UseYcht();
    else UseYmsg();
    transport_.ClearSent();
    // A failing transport must leave no packet and no echo, as the fourth row expects.
    transport_.FailSends(row.sendFails);
    const int sent = SendRoomLine(connection_, row.kind, "Linux:1", "Tester", "hi");
    // A positive return means the line was sent.
    EXPECT_EQ(sent > 0, !row.sendFails);
    // The echo is only queued by the send and shows up in events_ after this call.
    RunOwnLines(connection_);  // the session thread's turn: the echo is shown there
    EXPECT_EQ(transport_.SentPackets().size(), row.sendFails ? 0u : 1u);
    if (row.textMode && !row.sendFails) {
      // Looks for the field key 124, the C0 80 separator, then the kind's digit.
      EXPECT_NE(transport_.Sent().find(std::string("124\xC0\x80") + row.textMode), std::string::npos);
    }
    EXPECT_EQ(events_.Take(), row.shown);
  }
}

// Each kind has one value in every table, and KindOfCategory inverts CategoryOf for the three text
// categories.
TEST(LineKinds, OneKindMapsToEachPlaceItShows) {
  const struct {
    LineKind kind;
    const char* ymsgTextMode;
    uint32_t ychtType;
    CategoryIndex category;
    const char* label;
  } rows[] = {
      {LineKind::Speak, "1", 0x41, kCategoryText, "send your text"},
      {LineKind::Think, "3", 0x42, kCategoryThought, "send your thoughts"},
      {LineKind::Emote, "2", 0x43, kCategoryEmote, "express your emotion"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ymsgTextMode);
    EXPECT_STREQ(YmsgTextMode(row.kind), row.ymsgTextMode);
    EXPECT_EQ(YchtTypeOf(row.kind), row.ychtType);
    EXPECT_EQ(CategoryOf(row.kind), row.category);
    EXPECT_EQ(KindOfCategory(row.category), row.kind);
    EXPECT_STREQ(RequestLabelOf(row.kind), row.label);
  }
  // Categories with no line kind, including private, away and the out-of-range -1 and 99, all map
  // back to Speak.
  for (int category : {static_cast<int>(kCategoryPrivate), static_cast<int>(kCategoryAway), -1, 99})
    EXPECT_EQ(KindOfCategory(category), LineKind::Speak) << category;
}

}  // namespace
