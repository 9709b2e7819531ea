// The incoming handlers of both protocols over crafted packets: each row is a
// packet as a server sends it and the events the handler must record (in
// RecordingEvents' notation). "$LEN" in an expected line stands for the
// payload's length (what the filtered-lines meter counts).
#include <string>
#include <vector>

#include "core/app_record.h"
#include "platform/clock.h"
#include "protocol/dispatch.h"
#include "protocol/handler_support.h"
#include "protocol/handlers.h"
#include "protocol/dispatch_tables.h"
#include "protocol/packet_reader.h"
#include "protocol/requests.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// Tests each incoming handler of both protocols by feeding crafted packets through the real
// dispatch tables and comparing the recorded events. The tests also check the session state the
// handlers change: expected room changes, entry retries, rejoin flags, room authorisation and the
// session id. A Row is one packet with the events it must produce. Check selects the protocol,
// feeds the rows one at a time, fills in $LEN and takes the events so each row sees only its own.
// Later tests drive the test clock to cover repeated presence notices and the paced, bounded retry
// of a room join.
struct Row {
  const char* label;
  uint16_t type;
  int32_t status;
  std::string payload;
  std::vector<std::string> events;
};

// One character over the 32-character name limit, so any packet naming it must be filtered.
const std::string kLongName(33, 'n');

// Exchanges the two halves of every byte, so 0x70 becomes 0x07. The back-channel row encodes its
// text this way, and the handler must undo it to show "psst".
std::string Swapped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) out += static_cast<char>(((c & 0x0F) << 4) | (c >> 4));
  return out;
}

class Handlers : public ProtocolTest {
 protected:
  void Feed(bool ycht, uint16_t type, int32_t status, const std::string& payload) {
    if (ycht) {
      transport_.SetIncoming(ServerYcht(type, static_cast<uint16_t>(status), payload));
      RunReceiveLoop(connection_, YchtDispatchTable());
    } else {
      // YMSG packets carry the header bytes 01 02 03 04, which the login test later finds as the
      // session id {1, 2, 3, 4}.
      transport_.SetIncoming(ServerYmsg(type, status, payload, std::string("\x01\x02\x03\x04", 4)));
      RunReceiveLoop(connection_, YmsgDispatchTable());
    }
  }

  // Returns and clears the sent packets, so each step checks only what it caused.
  std::vector<std::string> TakeSent() {
    std::vector<std::string> sent = transport_.SentPackets();
    transport_.ClearSent();
    return sent;
  }

  void Check(bool ycht, const std::vector<Row>& rows) {
    if (ycht) UseYcht(); else UseYmsg();
    for (const Row& row : rows) {
      SCOPED_TRACE(row.label);
      Feed(ycht, row.type, row.status, row.payload);
      std::vector<std::string> expected = row.events;
      for (std::string& line : expected) {
        const size_t at = line.find("$LEN");
        // Only the first "$LEN" is replaced. A 16-byte payload turns "PacketFiltered(x) $LEN" into
        // "PacketFiltered(x) 16".
        if (at != std::string::npos) line.replace(at, 4, std::to_string(row.payload.size()));
      }
      EXPECT_EQ(events_.Take(), expected);
    }
  }
};

// Short wrappers around the fixture's builders keep the rows readable. F joins fields with
// separators, and Y writes key/value pairs.
std::string F(std::initializer_list<std::string_view> fields) { return YchtFields(fields); }
std::string Y(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) { return YmsgFields(pairs); }

// Users in a list are separated by \x01, and each name by \x02 from its attribute. In a list,
// attribute 1 shows as 16, and an arrival adds 1 to its value, so pete's arrival is 17 and a bare
// name is 1. The voice token is kept only with .vc=1. Negative statuses give refusal texts. Two
// room fields mean a full room, and the second is offered as the alternative. Status 16 announces
// a refresh before the entry. Another status with a full entry shows its first field as a notice.
TEST_F(Handlers, YchtRoomEntriesArrivalsAndRefusals) {
  Check(true, {
      {"entry with properties", 0x11, 0,
       F({"Linux:1", "Talk about Linux", ".rmcat=1600000004&.rmspace=77&.vc=1&.vcauth=TOK", "3",
          "Tester\x02" "0\x01penguin_pete\x02" "1\x01" "bob\x02" "0", "0", "CAMTOK"}),
       {"RoomEntered(yahooenters) Linux:1|Talk about Linux|1600000004|77|TOK|CAMTOK|properties||3|"
        "Tester/0 penguin_pete/16 bob/0 |0|"}},
      {"voice authorisation only with .vc=1", 0x11, 0, F({"Linux:1", "t", ".rmcat=5&.rmspace=6&.vcauth=X", "1", "a"}),
       {"RoomEntered(yahooenters) Linux:1|t|5|6|||properties||1|a/0 |0|"}},
      {"arrival with webcam", 0x11, 0, F({"Linux:1", "Talk", "0", "1", "pete\x02" "1"}),
       {"Arrival(yahooenters) Linux:1|pete|17"}},
      {"arrival without attributes", 0x11, 0, F({"Linux:1", "Talk", "", "1", "pete"}),
       {"Arrival(yahooenters) Linux:1|pete|1"}},
      {"arrival of a 33-character name", 0x11, 0, F({"Linux:1", "Talk", "0", "1", kLongName}),
       {"PacketFiltered(yahooenters) $LEN"}},
      {"a long name inside a list", 0x11, 0,
       F({"Linux:1", "t", ".rmcat=1&.rmspace=2", "2", "a\x02" "0\x01" + kLongName + "\x02" "0"}),
       {"PacketFiltered(yahooenters) $LEN"}},
      {"a room name of 64 characters", 0x11, 0, F({std::string(64, 'r'), "t", ".rmcat=1&.rmspace=2", "1", "a"}),
       {"PacketFiltered(yahooenters) $LEN"}},
      {"private room", 0x11, -33, F({"Secret Den"}),
       {"RoomRefused(yahooenters) entry|-33|*** The room is private, you must be invited to join.|"}},
      {"offline user", 0x11, -11, F({"x"}), {"RoomRefused(yahooenters) entry|-11|*** Unknown or offline user.|"}},
      {"general error", 0x11, -1, F({"x"}), {"RoomRefused(yahooenters) entry|-1|*** General chat error.|"}},
      {"full room", 0x11, 0, F({"Packed Room:1", "Packed Room:2"}),
       {"ServiceNotice(yahooenters) 0|*** The room Linux:1 is full, try /knock or /join Packed Room:2|"}},
      {"missing user list", 0x11, 0, F({"Linux:1", "t", ".rmcat=1&.rmspace=2", "3"}),
       {"PacketFiltered(yahooenters) $LEN"}},
      {"missing count", 0x11, 0, F({"Linux:1", "t", ".rmcat=1&.rmspace=2"}), {"PacketFiltered(yahooenters) $LEN"}},
      {"refreshed room", 0x11, 16, F({"x", "Linux:1", "title", ".rmcat=1&.rmspace=2", "1", "bob\x02" "0"}),
       {"ServiceNotice(yahooenters) 1|Refreshing room list for Linux:1|",
        "RoomEntered(yahooenters) Linux:1|title|1|2|||properties|refreshed|1|bob/0 |1|"}},
      {"user list without properties", 0x11, 0, F({"Linux:1", "t", "", "2", "a\x02" "0\x01" "b\x02" "1"}),
       {"RoomEntered(yahooenters) Linux:1|t|||||||2|a/0 b/16 |0|"}},
      {"webcam data with another status", 0x11, 5,
       F({"Server says hi", "t", ".rmcat=1&.rmspace=2", "1", "a\x02" "0", "0", "cam"}),
       {"ServiceNotice(yahooenters) 9|Server says hi|"}},
  });
}

// The away code is shown as 10 when it is 12 or not a number, and 0 means back. An unknown buddy
// mode 9 gives a notice, and the status is then shown with mode 1. A one-field invitation is
// unhandled, shown as type 23 (0x17). Server texts carry a slot index from 0 to 6 and their type
// in decimal. Missing fields and names over 32 characters are filtered with the payload length.
TEST_F(Handlers, YchtUsersMessagesAndServerTexts) {
  Check(true, {
      {"departure", 0x12, 0, F({"Linux:1", "bob"}), {"Departure(yahooleaves) Linux:1|bob"}},
      {"departure without user", 0x12, 0, F({"Linux:1"}), {"PacketFiltered(yahooleaves) $LEN"}},
      {"departure of a long name", 0x12, 0, F({"Linux:1", kLongName}), {"PacketFiltered(yahooleaves) $LEN"}},
      {"away", 0x21, 0, F({"bob", "Linux:1", "1"}), {"AwayStatus(yahoomove) bob|1|"}},
      {"away with message", 0x21, 0, F({"bob", "Linux:1", "10", "at lunch"}), {"AwayStatus(yahoomove) bob|10|at lunch"}},
      {"away code 12 is the message's", 0x21, 0, F({"bob", "Linux:1", "12", "m"}), {"AwayStatus(yahoomove) bob|10|m"}},
      {"away code not a number", 0x21, 0, F({"bob", "Linux:1", "x"}), {"AwayStatus(yahoomove) bob|10|"}},
      {"back", 0x21, 0, F({"bob", "Linux:1", "0"}), {"AwayStatus(yahoomove) bob|0|"}},
      {"away without code", 0x21, 0, F({"bob", "Linux:1"}), {"PacketFiltered(yahoomove) $LEN"}},
      {"away without room", 0x21, 0, F({"bob"}), {"PacketFiltered(yahoomove) $LEN"}},
      {"buddy status", 0x68, 0, F({"1", "sunny", "6", "klaus", "2"}), {"BuddyStatus(yahoobuddy) sunny/1/6 klaus/1/2 "}},
      {"buddy left", 0x68, 0, F({"0", "sunny", "6"}), {"BuddyStatus(yahoobuddy) sunny/0/6 "}},
      {"unknown buddy mode", 0x68, 0, F({"1", "sunny", "9"}),
       {"ServiceNotice(yahoobuddy) 6|*** unknown buddymode, mode=9 user=sunny|", "BuddyStatus(yahoobuddy) sunny/1/1 "}},
      {"buddy without mode", 0x68, 0, F({"1", "sunny", "6", "klaus"}), {"PacketFiltered(yahoobuddy) $LEN"}},
      {"buddy with a long name", 0x68, 0, F({"1", kLongName, "6"}), {"PacketFiltered(yahoobuddy) $LEN"}},
      {"private message", 0x45, 0, F({"bob", "Tester", "hi", "x", "77"}), {"PrivateMessage(yahooprivate) bob|Tester|hi|77"}},
      {"private message without session", 0x45, 0, F({"bob", "Tester", "hi"}), {"PacketFiltered(yahooprivate) $LEN"}},
      {"private message from a long name", 0x45, 0, F({kLongName, "Tester", "hi", "1"}),
       {"PacketFiltered(yahooprivate) $LEN"}},
      {"invitation", 0x17, 0, F({"Tester", "Secret Den", "lizzy"}), {"Invitation(yahooinvite) lizzy||Secret Den||"}},
      {"invitation without inviter", 0x17, 0, F({"Tester", "Secret Den"}), {"PacketFiltered(yahooinvite) $LEN"}},
      {"invitation of one field", 0x17, 0, "Tester", {"UnhandledPacket(yahooinvite) 23|Tester"}},
      {"invite failed -15", 0x17, -15, "", {"ServiceNotice(yahooinvite) 2|*** Invite failed, bad or empty request.|"}},
      {"invite failed -12", 0x17, -12, "", {"ServiceNotice(yahooinvite) 2|*** Invite failed, your room is unsuitable.|"}},
      {"invite failed -11", 0x17, -11, "", {"ServiceNotice(yahooinvite) 2|*** Invite failed, unknown or offline user.|"}},
      {"dice", 0x47, 0, F({"bob", "rolled 2 dice: 3 5"}), {"SideText(yahoodice) dice|bob|rolled 2 dice: 3 5"}},
      {"dice without text", 0x47, 0, "bob", {"PacketFiltered(yahoodice) $LEN"}},
      {"back channel", 0x80, 0, F({"Linux:1", "bob", "A", "0" + Swapped("psst")}),
       {"SideText(yahoografitti) rumor|bob|psst"}},
      {"back channel without its marks", 0x80, 0, F({"Linux:1", "bob", "B", "0xx"}),
       {"PacketFiltered(yahoografitti) $LEN"}},
      {"back channel without text", 0x80, 0, F({"Linux:1", "bob", "A", "0"}), {"PacketFiltered(yahoografitti) $LEN"}},
      {"back channel without sender", 0x80, 0, "Linux:1", {"PacketFiltered(yahoografitti) $LEN"}},
      {"mail", 0x69, 0, "3", {"MailNotice(yahoomail) 3"}},
      {"advert", 0x44, 0, "Buy now", {"ServerText(yahooadvert) 0|68|Buy now"}},
      {"buddy message", 0x46, 0, "hello buddy", {"ServerText(yahooaway) 1|70|hello buddy"}},
      {"announcement", 0x70, 0, "news", {"ServerText(yahooyahoo) 2|112|news"}},
      {"error", 0x71, 0, "bad roll", {"ServerText(yahoogeneric) 3|113|bad roll"}},
      {"not a user", 0x25, 0, "bob is not online", {"ServerText(yahoonotuser) 4|37|bob is not online"}},
      {"help", 0x64, 0, "some help", {"ServerText(yahoohelp) 5|100|some help"}},
      {"logout", 0x02, 0, "Tester", {"ServerText(yahoologout) 6|2|Tester"}},
  });
}

// Decimal digits are read into a uint32 across its full range, and reading stops at the first
// non-digit. The fallback (7 here) is returned for a sign, an empty or null text, a non-digit
// first character, or a value past 32 bits.
TEST(UnsignedFieldNumber, ReadsTheWholeUnsignedRange) {
  const struct {
    const char* text;
    uint32_t value;
  } rows[] = {
      {"0", 0},
      {"1104", 1104},
      {"2147483647", 0x7FFFFFFF},
      {"2147483648", 0x80000000},
      {"2147484736", 0x80000440},
      {"4294967295", 0xFFFFFFFF},
      {"4294967296", 7},              // past 32 bits: the fallback
      {"99999999999999999999999", 7},
      {"1104abc", 1104},              // digits up to the first other character
      {"-1", 7},                      // no sign
      {"+5", 7},
      {"", 7},
      {"x12", 7},
      {nullptr, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text ? row.text : "(missing)");
    EXPECT_EQ(UnsignedFieldNumber(row.text, 7), row.value);
  }
}

// Capabilities (key 113) are a bit mask: a value with the top bit set keeps its
// voice and webcam bits.
TEST_F(Handlers, CapabilitiesFromTheTopOfTheRangeKeepTheirBits) {
  // 2147484736 is 0x80000440, with the same low bits as 1088 in the entry test, so the arrival
  // shows 33 as 1088's does. 4294967295 has all bits set and shows 49, like 1104. 4294967296 is
  // past 32 bits, so the fallback leaves only the base 1.
  Check(false, {
      {"voice, top bit set", 152, 1, Y({{"104", "Linux:1"}, {"109", "pete"}, {"113", "2147484736"}}),
       {"Arrival(yahooenters) Linux:1|pete|33"}},
      {"webcam, every bit set", 152, 1, Y({{"104", "Linux:1"}, {"109", "cam"}, {"113", "4294967295"}}),
       {"Arrival(yahooenters) Linux:1|cam|49"}},
      {"past 32 bits", 152, 1, Y({{"104", "Linux:1"}, {"109", "odd"}, {"113", "4294967296"}}),
       {"Arrival(yahooenters) Linux:1|odd|1"}},
  });
}

// A 113 key applies to the 109 user just before it: 1088 → 32 and 1104 → 48 in a list, with 1
// added for arrivals. The count in key 108 must match the listed users, or the entry is filtered.
// Departures are made per name, whatever 108 says. Refusal texts come from key 114. For -35, the
// suggested room is the room name without its number part. Goto refusals (151) go under the
// notuser category.
TEST_F(Handlers, YmsgRoomEntriesArrivalsDeparturesAndRefusals) {
  Check(false, {
      {"entry", 152, 1,
       Y({{"104", "Linux:1"}, {"105", "Talk"}, {"108", "2"}, {"126", "328704"}, {"128", "1600000004"}, {"129", "77"},
          {"61", "CAM"}, {"130", "VOICE"}, {"109", "Tester"}, {"113", "1088"}, {"109", "pete"}, {"113", "1104"}}),
       {"RoomEntered(yahooenters) Linux:1|Talk|1600000004|77|VOICE|CAM|properties||2|Tester/32 pete/48 |0|"}},
      {"entry whose count does not match its list", 152, 1,
       Y({{"104", "Linux:1"}, {"108", "3"}, {"128", "1"}, {"129", "2"}, {"109", "a"}, {"109", "b"}}),
       {"PacketFiltered(yahooenters) $LEN"}},
      {"entry with a long name", 152, 1, Y({{"104", "Linux:1"}, {"128", "1"}, {"109", "a"}, {"109", kLongName}}),
       {"PacketFiltered(yahooenters) $LEN"}},
      {"arrival", 152, 1, Y({{"104", "Linux:1"}, {"109", "pete"}, {"113", "1104"}}),
       {"Arrival(yahooenters) Linux:1|pete|49"}},
      {"two arrivals", 152, 1, Y({{"104", "Linux:1"}, {"109", "a"}, {"109", "b"}, {"113", "1088"}}),
       {"Arrival(yahooenters) Linux:1|a|1", "Arrival(yahooenters) Linux:1|b|33"}},
      {"private room", 152, -1, Y({{"114", "-33"}}),
       {"RoomRefused(yahooenters) entry|-33|*** Room entry to 'Linux:1' failed because the room is private and you "
        "must be invited to join.  (err: -33)|"}},
      {"club", 152, -1, Y({{"114", "-32"}}),
       {"RoomRefused(yahooenters) entry|-32|*** Room entry to 'Linux:1' failed because you need to be a signed in "
        "club member.  (err: -32)|"}},
      {"already there", 152, -1, Y({{"114", "16"}}),
       {"RoomRefused(yahooenters) entry|16|*** Room entry to 'Linux:1' failed because you are already in the room.  "
        "(err: 16)|"}},
      {"unknown reason", 152, -1, Y({{"114", "7"}}),
       {"RoomRefused(yahooenters) entry|7|*** Room entry to 'Linux:1' failed because of some unknown reason.  (err: 7)|"}},
      {"full", 152, -1, Y({{"114", "-35"}}),
       {"RoomRefused(yahooenters) entry|-35|*** The room Linux:1 is full, try /knock or /join Linux|"}},
      {"departure", 155, 1, Y({{"104", "Linux:1"}, {"108", "5"}, {"109", "bob"}, {"109", "ann"}}),
       {"Departure(yahooleaves) Linux:1|bob", "Departure(yahooleaves) Linux:1|ann"}},
      {"departure of a long name", 155, 1, Y({{"104", "Linux:1"}, {"109", "bob"}, {"109", kLongName}}),
       {"PacketFiltered(yahooleaves) $LEN"}},
      {"goto refused", 151, -1, Y({{"114", "-35"}}),
       {"RoomRefused(yahoonotuser) goto|-35|*** goto failed because the room is full.  Remote errorcode '-35'|"}},
      {"goto refused, offline", 151, -1, Y({{"114", "-11"}}),
       {"RoomRefused(yahoonotuser) goto|-11|*** goto failed because the user is offline or unknown.  Remote "
        "errorcode '-11'|"}},
  });
}

// Packets holding several records give one event per record, each new key 7 or key 4 starting the
// next. Some rows give no event at all: away with status 0, an empty back, an invitation without
// key 119, another user's logout, typing, prepare room, account info, and games with key 13 ahead
// of key 7. Key 10 value 99 with a message is shown as 10. A file offer wraps key 20 in link
// marks. A buddy removal (status 7) names key 3. An empty status-1 reply of type 15 confirms the
// command.
TEST_F(Handlers, YmsgPresenceMessagesAndNotices) {
  Check(false, {
      {"away", 3, 1, Y({{"7", "bob"}, {"10", "99"}, {"19", "lunch"}, {"47", "1"}, {"13", "2"}}),
       {"AwayStatus(yahooaway) bob|10|lunch"}},
      {"two away notices", 3, 1, Y({{"7", "a"}, {"10", "1"}, {"13", "2"}, {"7", "b"}, {"10", "0"}, {"13", "2"}}),
       {"AwayStatus(yahooaway) a|1|", "AwayStatus(yahooaway) b|0|"}},
      {"away of a long name", 3, 1, Y({{"7", kLongName}, {"10", "1"}, {"13", "2"}}), {"PacketFiltered(yahooaway) $LEN"}},
      {"away with another status", 3, 0, Y({{"7", "c"}, {"10", "1"}, {"13", "2"}}), {}},
      {"back", 4, 1, Y({{"7", "bob"}, {"10", "0"}, {"13", "2"}}), {"BuddyStatus(yahoomove) bob/2/2 "}},
      {"empty back", 4, 0, "", {}},
      {"buddy on", 1, 1, Y({{"7", "sunny"}, {"10", "0"}, {"11", "0"}, {"17", "0"}, {"13", "7"}}),
       {"BuddyStatus(yahoologin) sunny/2/7 "}},
      {"buddy in chat", 30, 1, Y({{"7", "klaus"}, {"13", "2"}}), {"BuddyStatus(yahoomove) klaus/1/2 "}},
      {"buddy off chat", 31, 1, Y({{"7", "klaus"}, {"13", "4"}}), {"BuddyStatus(yahoomove) klaus/2/1 "}},
      {"buddy left", 2, 1, Y({{"7", "sunny"}, {"10", "0"}, {"13", "0"}}), {"BuddyStatus(yahoomove) sunny/2/0 "}},
      {"disconnection notice", 2, -1, "",
       {"ServiceNotice(yahoomove) 4|*** Yahoo sent you a disconnection notice *poof*|"}},
      {"buddy with a long name", 30, 1, Y({{"7", kLongName}, {"13", "2"}}), {"PacketFiltered(yahoomove) $LEN"}},
      {"private message", 6, 1, Y({{"4", "bob"}, {"5", "Tester"}, {"14", "hello"}}),
       {"PrivateMessage(yahooprivate) bob|Tester|hello|"}},
      {"two private messages", 32, 1,
       Y({{"4", "bob"}, {"5", "Tester"}, {"14", "one"}, {"4", "ann"}, {"5", "Tester"}, {"14", "two"}}),
       {"PrivateMessage(yahooprivate) bob|Tester|one|", "PrivateMessage(yahooprivate) ann|Tester|two|"}},
      {"private message from a long name", 6, 1, Y({{"4", kLongName}, {"5", "Tester"}, {"14", "x"}}),
       {"PacketFiltered(yahooprivate) $LEN"}},
      {"file offer", 70, 1, Y({{"4", "bob"}, {"5", "Tester"}, {"20", "http://x/f"}, {"38", "9"}}),
       {"PrivateMessage(yahooprivate) bob|Tester|\x1B[lmhttp://x/f\x1B[xlm|"}},
      {"file offer without address", 70, 1, Y({{"4", "bob"}, {"5", "Tester"}}), {"PacketFiltered(yahooprivate) $LEN"}},
      {"invitation", 157, 1,
       Y({{"104", "Secret Den"}, {"117", "come"}, {"118", "Tester"}, {"119", "lizzy"}, {"126", "0"}, {"129", "5"}}),
       {"Invitation(yahooinvite) lizzy|Tester|Secret Den|5|come"}},
      {"invitation without room space", 157, 1,
       Y({{"104", "Secret Den"}, {"118", "Tester"}, {"119", "lizzy"}, {"126", "0"}}),
       {"PacketFiltered(yahooinvite) $LEN"}},
      {"invitation without inviter", 157, 1, Y({{"104", "Secret Den"}, {"118", "Tester"}, {"126", "0"}, {"129", "5"}}),
       {}},
      {"invitation from a long name", 157, 1,
       Y({{"104", "R"}, {"118", "Tester"}, {"119", kLongName}, {"126", "0"}, {"129", "5"}}),
       {"PacketFiltered(yahooinvite) $LEN"}},
      {"invite failed", 23, -1, Y({{"1", "Tester"}}), {"ServiceNotice(yahooinvite) 2|*** Invite Failed|"}},
      {"conference invitation", 24, 1, Y({{"1", "Tester"}, {"50", "bob"}}),
       {"UserNotice(yahooinvite) bob|!!! Sent you a conference invitation"}},
      {"voice invitation", 74, 1, Y({{"4", "bob"}}), {"UserNotice(yahooinvite) bob|!!! Sent you a voice invitation"}},
      {"conference closed", 27, 1, Y({{"1", "bob"}}), {"UserNotice(yahooinvite) bob|!!! closed the conference"}},
      {"buddy removed", 15, 7, Y({{"3", "bob"}, {"14", "x"}}),
       {"ServiceNotice(yahooyahoo) 5|!!! bob was removed from your Yahoo buddylist|"}},
      {"buddy command done", 15, 1, "", {"ServiceNotice(yahooyahoo) 5|!!! buddy list command OK|"}},
      {"buddy added", 15, 1, Y({{"7", "bob"}}), {"ServiceNotice(yahooyahoo) 5|!!! bob was added to your Yahoo buddylist|"}},
      {"added as a buddy", 15, 3, Y({{"1", "Tester"}, {"3", "bob"}, {"14", "hi"}, {"15", "1"}}),
       {"ServiceNotice(yahooyahoo) 5|!!! bob added Tester as a buddy (hi)|"}},
      {"added as a buddy without message", 15, 3, Y({{"1", "Tester"}, {"3", "bob"}}),
       {"ServiceNotice(yahooyahoo) 5|!!! bob added Tester as a buddy|"}},
      {"added to a group", 131, 1, Y({{"1", "Tester"}, {"7", "bob"}, {"65", "Friends"}}),
       {"ServiceNotice(yahooyahoo) 5|!!! Tester added bob to buddy group 'Friends'|"}},
      {"removed from a group", 132, 1, Y({{"1", "Tester"}, {"7", "bob"}, {"65", "Friends"}}),
       {"ServiceNotice(yahooyahoo) 5|!!! Tester removed bob from buddy group 'Friends'|"}},
      {"group change without group", 131, 1, Y({{"1", "Tester"}, {"7", "bob"}}), {"PacketFiltered(yahooyahoo) $LEN"}},
      {"system message", 20, 1, Y({{"4", "admin"}, {"5", "Tester"}, {"14", "maintenance"}}),
       {"UserNotice(yahooyahoo) admin|maintenance"}},
      {"mail", 11, 1, Y({{"9", "2"}}), {"MailNotice(yahoomail) 2"}},
      {"games left", 41, 1, Y({{"7", "bob"}, {"10", "1"}}), {"ServiceNotice(yahoomove) 7|!!! bob leaves games|bob"}},
      {"games, ignored key", 41, 1, Y({{"13", "1"}, {"7", "bob"}}), {}},
      {"logout", 160, 1, Y({{"1", "Tester"}}), {"ServerText(yahoologout) 6|160|1\xC0\x80Tester\xC0\x80"}},
      {"logout of another", 160, 1, Y({{"1", "bob"}}), {}},
      {"typing", 75, 1, Y({{"4", "bob"}, {"5", "Tester"}, {"13", "1"}, {"49", "TYPING"}}), {}},
      {"prepare room", 150, 1, Y({{"1", "Tester"}}), {}},
      {"account info", 85, 0, Y({{"87", "Friends:bob"}}), {}},
  });
}

// A login notice whose key 0 is the user's login logs in only once. The first one records
// LoggedIn, takes session id 1 2 3 4 from the header and sends one request whose type field (bytes
// 10–11) is 150. Repeats only report buddies and send nothing. A notice for another login gives no
// event.
TEST_F(Handlers, YmsgLoginNoticeLogsInOncePerSessionAndCarriesBuddies) {
  UseYmsg();
  session_.sessionBegun = true;
  const std::string payload =
      Y({{"0", "testerlogin"}, {"1", "TESTER"}, {"8", "1"}, {"7", "sunny"}, {"10", "0"}, {"13", "2"}});
  Feed(false, 1, 0, payload);
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"LoggedIn(yahoologin)", "BuddyStatus(yahoologin) sunny/2/2 "}));
  EXPECT_EQ(session_.sessionId(), (ChatSession::SessionId{1, 2, 3, 4}));
  ASSERT_EQ(transport_.SentPackets().size(), 1u);  // the prepare-chat request
  EXPECT_EQ(transport_.SentPackets()[0].substr(10, 2), std::string("\x00\x96", 2));
  Feed(false, 1, 0, payload);
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"BuddyStatus(yahoologin) sunny/2/2 "}));
  EXPECT_EQ(transport_.SentPackets().size(), 1u);
  Feed(false, 1, 0, Y({{"0", "someoneelse"}, {"1", "Tester"}}));
  EXPECT_TRUE(events_.Take().empty());
}

// Presence is handled directly with a set arrivalTicks. The same away notice 4999 ticks after the
// first is dropped, and 10000 ticks later it is shown again.
TEST_F(Handlers, YmsgPresenceRepeatedWithinFiveSecondsIsShownOnce) {
  UseYmsg();
  const std::string away = ServerYmsg(3, 1, Y({{"7", "bob"}, {"10", "1"}, {"13", "2"}}));
  uint64_t now = 100000;
  transport_.SetIncoming(away);
  ChatPacket packet;
  for (uint64_t at : {now, now + 4999, now + 10000}) {
    transport_.SetIncoming(away);
    // ReadPacket returns 1 when it has read a whole packet into packet.
    ASSERT_EQ(ReadPacket(connection_, packet), 1);
    packet.arrivalTicks = at;
    HandlePacket(connection_, YmsgDispatchTable(), packet);
  }
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"AwayStatus(yahooaway) bob|1|", "AwayStatus(yahooaway) bob|1|"}));
}

// The reader never sleeps for the pause: it goes on reading and sends the join
// again once a second has passed on the clock, between two reads.
TEST_F(Handlers, RoomNotReadyIsRetriedBoundedThenGivenUp) {
  UseYmsg();
  // The test clock replaces the platform clock until it is cleared at the end. tickMs is moved by
  // hand to pass the pause.
  platform::TestClock clock{500000, 0};
  platform::SetTestClock(&clock);
  JoinRoom(connection_, "Linux::1600000004");
  TakeSent();
  const std::string notReady = Y({{"114", "-15"}});
  const std::string refusal =
      "RoomRefused(yahooenters) entry|-15|*** Room entry to 'Linux::1600000004' failed because the room is not ready, "
      "try again.  (err: -15)|";
  // Each not-ready refusal (-15) is marked "retry" and adds a notice. No join is sent at 999 ms,
  // not even while another packet is read. At 1000 ms, a loop pass with nothing to read sends one
  // join, with room 104 and space 129 split from "Linux::1600000004". A later RunDueEntryRetry
  // sends nothing more. After kMaxEntryRetries refusals the next refusal gives up, and nothing is
  // sent afterwards.
  for (int attempt = 1; attempt <= kMaxEntryRetries; ++attempt) {
    SCOPED_TRACE(attempt);
    Feed(false, 152, -1, notReady);
    EXPECT_EQ(events_.Take(),
              (std::vector<std::string>{refusal + "retry", "ServiceNotice(yahooenters) 8|Retrying room join|"}));
    EXPECT_TRUE(TakeSent().empty()) << "not before the pause is over";
    clock.tickMs += 999;
    Feed(false, 1, 0, "");  // any later packet: the reader reads on
    events_.Take();
    EXPECT_TRUE(TakeSent().empty());
    clock.tickMs += 1;
    // Nothing to read, so the only work of this pass is the retry that is now due.
    transport_.SetIncoming("");
    RunReceiveLoop(connection_, YmsgDispatchTable());  // the reader waiting for data
    const std::vector<std::string> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(std::string("104\xC0\x80Linux\xC0\x80" "129\xC0\x80" "1600000004")), std::string::npos);
    EXPECT_EQ(session_.expectedRoomChanges.load(), 1);  // one refusal taken, one retry asked
    clock.tickMs += 5000;
    RunDueEntryRetry(connection_);
    EXPECT_TRUE(TakeSent().empty()) << "one join a refusal";
  }
  EXPECT_TRUE(recorder_.Sleeps().empty()) << "the session thread does not sleep";
  Feed(false, 152, -1, notReady);
  EXPECT_EQ(events_.Take(),
            (std::vector<std::string>{refusal, "ServiceNotice(yahooenters) 8|*** Stopped retrying 'Linux::1600000004': "
                                               "the room was still not ready after 3 tries.|"}));
  clock.tickMs += 1000;
  RunDueEntryRetry(connection_);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(session_.expectedRoomChanges.load(), 0);
  // An entry starts the count afresh.
  Feed(false, 152, 1, Y({{"104", "Linux:1"}, {"128", "1"}, {"129", "2"}, {"109", "Tester"}}));
  EXPECT_EQ(session_.entryRetries.load(), 0);
  platform::SetTestClock(nullptr);
}

// A retry waiting out its pause is dropped when the user joins another room or
// the program closes meanwhile, and when the session ends.
TEST_F(Handlers, PendingRoomRetryYieldsToTheUsersJoinAndToClosing) {
  UseYmsg();
  platform::TestClock clock{500000, 0};
  platform::SetTestClock(&clock);
  enum Meanwhile { kNothing, kOtherJoin, kClosing, kSessionEnds };
  // Only the undisturbed case sends the retry. Another join, closing, or resetRoomState drops it.
  // Closing and room state are reset at the end of each case so the cases stay independent.
  for (Meanwhile meanwhile : {kNothing, kOtherJoin, kClosing, kSessionEnds}) {
    SCOPED_TRACE(meanwhile);
    JoinRoom(connection_, "Linux::1600000004");
    Feed(false, 152, -1, Y({{"114", "-15"}}));
    events_.Take();
    TakeSent();
    if (meanwhile == kOtherJoin) {
      JoinRoom(connection_, "Python");
      TakeSent();
    }
    if (meanwhile == kClosing) App().closing = true;
    if (meanwhile == kSessionEnds) session_.resetRoomState();
    clock.tickMs += 1000;
    RunDueEntryRetry(connection_);
    EXPECT_EQ(TakeSent().size(), meanwhile == kNothing ? 1u : 0u);
    App().closing = false;
    session_.resetRoomState();
  }
  platform::SetTestClock(nullptr);
}

// A refusal takes one off expectedRoomChanges, and at 0 it stays 0. The YCHT general error (-1)
// leaves the count at 2. The goto refusal with two 114 keys still takes off only one.
TEST_F(Handlers, RefusalsTakeTheExpectedRoomChangeOffNeverBelowZero) {
  const struct {
    bool ycht;
    uint16_t type;
    int32_t status;
    std::string payload;
    int left;  // of 2 expected changes
  } rows[] = {
      {true, 0x11, -33, "Secret Den", 1},
      {true, 0x11, -11, "x", 1},
      {true, 0x11, -1, "x", 2},
      {true, 0x11, 0, F({"Packed Room:1", "Packed Room:2"}), 1},
      {false, 152, -1, Y({{"114", "-33"}}), 1},
      {false, 151, -1, Y({{"114", "-35"}, {"114", "-33"}}), 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.payload);
    if (row.ycht) UseYcht(); else UseYmsg();
    session_.expectedRoomChanges = 2;
    Feed(row.ycht, row.type, row.status, row.payload);
    EXPECT_EQ(session_.expectedRoomChanges.load(), row.left);
    session_.expectedRoomChanges = 0;
    Feed(row.ycht, row.type, row.status, row.payload);
    EXPECT_EQ(session_.expectedRoomChanges.load(), 0);
  }
}

// Once the user has asked to join, an entry without properties counts as the asked-for entry,
// marked "asked", only when it is for that room and its list contains the user. A lone other user
// is still an arrival. A list for another room is a plain entry. With nothing expected, the user's
// own name alone is an arrival.
TEST_F(Handlers, AnEntryWithoutAuthorizationIsAskedOnlyForTheRoomTheUserAskedFor) {
  UseYcht();
  JoinRoom(connection_, "Linux");
  const std::string list = F({"Linux:1", "t", "", "2", "a\x02" "0\x01" "Tester\x02" "0"});
  const std::string self = F({"Linux:1", "t", "", "1", "Tester\x02" "0"});
  const std::string other = F({"Linux:1", "t", "", "1", "bob\x02" "0"});
  Feed(true, 0x11, 0, other);  // an arrival crossing the join stays an arrival
  Feed(true, 0x11, 0, self);   // the user alone in the room asked for
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"Arrival(yahooenters) Linux:1|bob|1",
                                                       "RoomEntered(yahooenters) Linux:1|t|||||||1|Tester/0 |0|asked"}));
  Feed(true, 0x11, 0, F({"Python:1", "t", "", "2", "a\x02" "0\x01" "b\x02" "0"}));  // not the room asked for
  Feed(true, 0x11, 0, list);
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"RoomEntered(yahooenters) Python:1|t|||||||2|a/0 b/0 |0|",
                                                       "RoomEntered(yahooenters) Linux:1|t|||||||2|a/0 Tester/0 |0|asked"}));
  session_.expectedRoomChanges = 0;
  Feed(true, 0x11, 0, self);  // nothing asked for: the user's own arrival (a forced move)
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"Arrival(yahooenters) Linux:1|Tester|1"}));
}

// Rejoin flags set before an arrival are kept for the next entry, which shows them as its last
// slot "|2|", marks the room authorised and clears them. A departure naming the user, here in
// lower case, clears the authorisation again.
TEST_F(Handlers, RejoinFlagsGoToTheNextEntryNotToArrivals) {
  for (bool ycht : {true, false}) {
    SCOPED_TRACE(ycht);
    if (ycht) UseYcht(); else UseYmsg();
    session_.addRejoinFlags(2);
    if (ycht) {
      Feed(true, 0x11, 0, F({"Linux:1", "t", "", "1", "bob"}));
      Feed(true, 0x11, 0, F({"Linux:1", "t", ".rmcat=1&.rmspace=2", "1", "Tester"}));
    } else {
      Feed(false, 152, 1, Y({{"104", "Linux:1"}, {"109", "bob"}}));
      Feed(false, 152, 1, Y({{"104", "Linux:1"}, {"128", "1"}, {"129", "2"}, {"109", "Tester"}}));
    }
    const std::vector<std::string> events = events_.Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].substr(events[1].size() - 3), "|2|");
    EXPECT_TRUE(session_.roomAuthorised.load());
    EXPECT_EQ(session_.takeRejoinFlags(), 0);
    Feed(ycht, ycht ? 0x12 : 155, ycht ? 0 : 1, ycht ? F({"Linux:1", "tester"}) : Y({{"104", "Linux:1"}, {"109", "tester"}}));
    EXPECT_FALSE(session_.roomAuthorised.load());
    events_.Take();
  }
}

}  // namespace
