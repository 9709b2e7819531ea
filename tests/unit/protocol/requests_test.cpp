// Every request, byte for byte, in YCHT, YMSG 9 and YMSG 10.
#include <functional>
#include <vector>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "protocol/requests.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// The three wire setups a row runs under: Ymsg9 and Ymsg10 both fix Protocol::Ymsg and differ only
// in the version flag passed to FixProtocol, which shows in the header as 09000000 or 0A000000.
enum class Mode { Ycht, Ymsg9, Ymsg10 };

// One request case: the call to make, what it must return, every packet it must put on the wire in
// order, and the single notice it must raise.
struct RequestRow {
  const char* name;
  Mode mode;
  // Called once with the row's own fresh connection; its return value is checked against result.
  std::function<int(ChatConnection&)> request;
  // Mostly 1, but 0 where the request is not made (AddBuddy and DeleteBuddy in YCHT, RollDice,
  // SendRumor and a short challenge in YMSG 9); a refusal notice can still come with 1, as
  // KidnapUser in YCHT and LeaveRoom in YMSG 9 show.
  int result;
  // An empty list means nothing may be sent; its size is also what the packetsSent counter must
  // read afterwards.
  std::vector<const char*> packets;  // expected, in the notation of Bytes()
  // Tested through its first character, so an empty string stands for no notices at all.
  const char* notice;                // the refusal notice, "" for none
};

// Chat ID "Tester", account login "TesterLogin", session 01 02 03 04, room
// category 1600000002 (see ProtocolTest::SetUp).
const std::vector<RequestRow>& Rows() {
  // Built once on first use. YCHT headers are 16 bytes and the last field counts only the payload:
  // StartChatting's 0x13 is 6 for 'Tester', 1 for the 01 separator and 12 for the cookie. YMSG
  // headers are 20 bytes with a 16-bit payload length, and each field is key, C0 80, value, C0 80:
  // StopChatting's 0x0B is 1+2+6+2. The YMSG StartChatting packet expects a session of 00000000
  // even though the test sets 01 02 03 04.
  static const std::vector<RequestRow> rows = {
      // ---- YCHT: "YCHT", version 381, type, 32-bit length
      {"StartChatting", Mode::Ycht, [](ChatConnection& c) { return StartChatting(c, "Tester", "Y=abc; T=xyz"); }, 1,
       {"'YCHT' 0000017D 00000001 00000013 'Tester' 01 'Y=abc; T=xyz'"}, ""},
      {"StopChatting", Mode::Ycht, [](ChatConnection& c) { return StopChatting(c, "Tester"); }, 1,
       {"'YCHT' 0000017D 00000002 00000000"}, ""},
      {"JoinRoom", Mode::Ycht, [](ChatConnection& c) { return JoinRoom(c, "Linux:1"); }, 1,
       {"'YCHT' 0000017D 00000011 00000007 'Linux:1'"}, ""},
      {"JoinRoomWithExtra", Mode::Ycht, [](ChatConnection& c) { return JoinRoom(c, "Chat Central::1600326591"); }, 1,
       {"'YCHT' 0000017D 00000011 00000018 'Chat Central::1600326591'"}, ""},
      {"LeaveRoom", Mode::Ycht, [](ChatConnection& c) { return LeaveRoom(c, "Linux:1"); }, 1,
       {"'YCHT' 0000017D 00000012 00000007 'Linux:1'"}, ""},
      {"Invite", Mode::Ycht, [](ChatConnection& c) { return Invite(c, "bob"); }, 1,
       {"'YCHT' 0000017D 00000017 00000003 'bob'"}, ""},
      {"SendAway", Mode::Ycht, [](ChatConnection& c) { return SendAway(c, "Linux:1", "10", "out to lunch"); }, 1,
       {"'YCHT' 0000017D 00000021 00000019 'Linux:1' C080 '10' C080 'out to lunch'"}, ""},
      {"GotoUser", Mode::Ycht, [](ChatConnection& c) { return GotoUser(c, "bob"); }, 1,
       {"'YCHT' 0000017D 00000025 00000003 'bob'"}, ""},
      {"KidnapUser", Mode::Ycht, [](ChatConnection& c) { return KidnapUser(c, "bob"); }, 1, {},
       "KidnapInYcht"},
      {"SendText", Mode::Ycht, [](ChatConnection& c) { return SendText(c, "Linux:1", "hello"); }, 1,
       {"'YCHT' 0000017D 00000041 0000001A 'Linux:1' 01 'hello<font CRVL ~>'"}, ""},
      {"SendEmote", Mode::Ycht, [](ChatConnection& c) { return SendEmote(c, "Linux:1", "hello"); }, 1,
       {"'YCHT' 0000017D 00000041 0000001A 'Linux:1' 01 'hello<font CRVL ~>'"}, ""},
      {"SendThought", Mode::Ycht, [](ChatConnection& c) { return SendThought(c, "Linux:1", "hmm"); }, 1,
       {"'YCHT' 0000017D 00000041 0000002A 'Linux:1' 01 '. o O ( ' 1B '[*mhmm' 1B '[%m )<font CRVL ~>'"}, ""},
      {"SendPrivateMessage", Mode::Ycht,
       [](ChatConnection& c) { return SendPrivateMessage(c, "Tester", "bob", "hi there"); }, 1,
       {"'YCHT' 0000017D 00000045 00000013 'Tester' 01 'bob' 01 'hi there'"}, ""},
      {"RollDice", Mode::Ycht, [](ChatConnection& c) { return RollDice(c, "2"); }, 1,
       {"'YCHT' 0000017D 00000071 00000006 'roll 2'"}, ""},
      {"PingServer", Mode::Ycht, [](ChatConnection& c) { return PingServer(c); }, 1,
       {"'YCHT' 0000017D 00000062 00000000"}, ""},
      {"SendRumor", Mode::Ycht, [](ChatConnection& c) { return SendRumor(c, "Hi"); }, 1,
       {"'YCHT' 0000017D 00000080 00000006 41 C080 30 84 96"}, ""},
      {"RespondToChallenge", Mode::Ycht,
       [](ChatConnection& c) { return RespondToChallenge(c, "Tester", "0123456789abcdef"); }, 1, {},
       "ChallengeInYcht"},
      {"PrepareChat", Mode::Ycht, [](ChatConnection& c) { return PrepareChat(c, "Tester"); }, 1, {}, ""},
      {"AddBuddy", Mode::Ycht, [](ChatConnection& c) { return AddBuddy(c, "bob", "Corvelle"); }, 0, {}, ""},
      {"DeleteBuddy", Mode::Ycht, [](ChatConnection& c) { return DeleteBuddy(c, "bob", "Corvelle"); }, 0, {}, ""},

      // ---- YMSG 9: "YMSG", 09 00 00 00, 16-bit length, service, status, session
      {"StartChatting", Mode::Ymsg9, [](ChatConnection& c) { return StartChatting(c, "Tester", "Y=abc; T=xyz"); }, 1,
       {"'YMSG' 09000000 0010 0057 00000000 00000000 '1' C080 'testerlogin' C080"}, ""},
      {"StopChatting", Mode::Ymsg9, [](ChatConnection& c) { return StopChatting(c, "Tester"); }, 1,
       {"'YMSG' 09000000 000B 00A0 00000000 01020304 '1' C080 'Tester' C080",
        "'YMSG' 09000000 000B 0002 00000000 01020304 '1' C080 'Tester' C080"}, ""},
      {"JoinRoom", Mode::Ymsg9, [](ChatConnection& c) { return JoinRoom(c, "Linux:1"); }, 1,
       {"'YMSG' 09000000 0019 0098 00000000 01020304 '1' C080 'Tester' C080 '104' C080 'Linux:1' C080"}, ""},
      {"JoinRoomWithExtra", Mode::Ymsg9, [](ChatConnection& c) { return JoinRoom(c, "Chat Central::1600326591"); }, 1,
       {"'YMSG' 09000000 002F 0098 00000000 01020304 '1' C080 'Tester' C080 '104' C080 'Chat Central' C080 "
        "'129' C080 '1600326591' C080"}, ""},
      {"JoinRoomEndingInSeparator", Mode::Ymsg9, [](ChatConnection& c) { return JoinRoom(c, "Linux::"); }, 1,
       {"'YMSG' 09000000 0017 0098 00000000 01020304 '1' C080 'Tester' C080 '104' C080 'Linux' C080"}, ""},
      {"LeaveRoom", Mode::Ymsg9, [](ChatConnection& c) { return LeaveRoom(c, "Linux:1"); }, 1, {},
       "NotForYmsg subject=leave the room"},
      {"Invite", Mode::Ymsg9, [](ChatConnection& c) { return Invite(c, "bob"); }, 1,
       {"'YMSG' 09000000 0052 009D 00000000 01020304 '1' C080 'Tester' C080 '118' C080 'bob' C080 "
        "'104' C080 'Linux:1' C080 '117' C080 'You are invited to join' C080 '128' C080 '1600000002' C080"}, ""},
      {"SendAwayMessage", Mode::Ymsg9, [](ChatConnection& c) { return SendAway(c, "Linux:1", "10", "out to lunch"); },
       1, {"'YMSG' 09000000 0021 0003 00000000 01020304 '10' C080 '99' C080 '19' C080 'out to lunch' C080 "
           "'47' C080 '1' C080"}, ""},
      {"SendAwayCode", Mode::Ymsg9, [](ChatConnection& c) { return SendAway(c, "Linux:1", "2", "ignored"); }, 1,
       {"'YMSG' 09000000 000E 0003 00000000 01020304 '10' C080 '2' C080 '47' C080 '1' C080"}, ""},
      {"SendBack", Mode::Ymsg9, [](ChatConnection& c) { return SendAway(c, "Linux:1", "0", ""); }, 1,
       {"'YMSG' 09000000 000E 0003 00000000 01020304 '10' C080 '0' C080 '47' C080 '0' C080"}, ""},
      {"GotoUser", Mode::Ymsg9, [](ChatConnection& c) { return GotoUser(c, "bob"); }, 1,
       {"'YMSG' 09000000 001C 0097 00000000 01020304 '1' C080 'Tester' C080 '109' C080 'bob' C080 '62' C080 '2' C080"},
       ""},
      {"KidnapUser", Mode::Ymsg9, [](ChatConnection& c) { return KidnapUser(c, "bob"); }, 1,
       {"'YMSG' 09000000 001C 0097 00000000 01020304 '1' C080 'bob' C080 '109' C080 'Tester' C080 '62' C080 '2' C080"},
       ""},
      {"SendText", Mode::Ymsg9, [](ChatConnection& c) { return SendText(c, "Linux:1", "hello"); }, 1,
       {"'YMSG' 09000000 003A 00A8 00000000 01020304 '1' C080 'Tester' C080 '104' C080 'Linux:1' C080 "
        "'117' C080 'hello<font CRVL ~>' C080 '124' C080 '1' C080"}, ""},
      {"SendEmote", Mode::Ymsg9, [](ChatConnection& c) { return SendEmote(c, "Linux:1", "hello"); }, 1,
       {"'YMSG' 09000000 003A 00A8 00000000 01020304 '1' C080 'Tester' C080 '104' C080 'Linux:1' C080 "
        "'117' C080 'hello<font CRVL ~>' C080 '124' C080 '2' C080"}, ""},
      {"SendThought", Mode::Ymsg9, [](ChatConnection& c) { return SendThought(c, "Linux:1", "hmm"); }, 1,
       {"'YMSG' 09000000 004A 00A8 00000000 01020304 '1' C080 'Tester' C080 '104' C080 'Linux:1' C080 "
        "'117' C080 '. o O ( ' 1B '[*mhmm' 1B '[%m )<font CRVL ~>' C080 '124' C080 '3' C080"}, ""},
      {"SendPrivateMessage", Mode::Ymsg9,
       [](ChatConnection& c) { return SendPrivateMessage(c, "Tester", "bob", "hi there"); }, 1,
       {"'YMSG' 09000000 0021 0006 5A55AA2E 01020304 '1' C080 'Tester' C080 '5' C080 'bob' C080 "
        "'14' C080 'hi there' C080"}, ""},
      {"RollDice", Mode::Ymsg9, [](ChatConnection& c) { return RollDice(c, "2"); }, 0, {},
       "NotForYmsg subject=dice"},
      {"PingServer", Mode::Ymsg9, [](ChatConnection& c) { return PingServer(c); }, 1,
       {"'YMSG' 09000000 000B 00A1 00000000 01020304 '0' C080 'Tester' C080"}, ""},
      {"SendRumor", Mode::Ymsg9, [](ChatConnection& c) { return SendRumor(c, "Hi"); }, 0, {},
       "NotForYmsg subject=rumor"},
      {"RespondToChallenge", Mode::Ymsg9,
       [](ChatConnection& c) { return RespondToChallenge(c, "tester", "ibxUdl7dXTPyLsxPFkThf4Vu"); }, 1,
       {"'YMSG' 09000000 0057 0054 00000000 01020304 '0' C080 'tester' C080 '6' C080 '6EsynYAfWE55vVr31ubjUw--' C080 "
        "'96' C080 'MXWbvMQashgqtqVPBAHV2w--' C080 '2' C080 '1' C080 '1' C080 'tester' C080"}, ""},
      {"RespondToShortChallenge", Mode::Ymsg9,
       [](ChatConnection& c) { return RespondToChallenge(c, "tester", "0123456789abcde"); }, 0, {},
       "ChallengeTooShort size=15"},
      {"PrepareChat", Mode::Ymsg9, [](ChatConnection& c) { return PrepareChat(c, "Tester"); }, 1,
       {"'YMSG' 09000000 0027 0096 00000000 01020304 '109' C080 'TesterLogin' C080 '1' C080 'Tester' C080 "
        "'6' C080 'abcde' C080"}, ""},
      {"AddBuddy", Mode::Ymsg9, [](ChatConnection& c) { return AddBuddy(c, "bob", "Corvelle"); }, 1,
       {"'YMSG' 09000000 0021 0083 00000000 01020304 '1' C080 'Tester' C080 '7' C080 'bob' C080 "
        "'65' C080 'Corvelle' C080"}, ""},
      {"DeleteBuddy", Mode::Ymsg9, [](ChatConnection& c) { return DeleteBuddy(c, "bob", "Corvelle"); }, 1,
       {"'YMSG' 09000000 0021 0084 00000000 01020304 '1' C080 'Tester' C080 '7' C080 'bob' C080 "
        "'65' C080 'Corvelle' C080"}, ""},

      // ---- YMSG 10: what differs from version 9
      {"PingServer", Mode::Ymsg10, [](ChatConnection& c) { return PingServer(c); }, 1,
       {"'YMSG' 0A000000 001D 00A1 00000000 01020304 '109' C080 'Tester' C080 '0' C080 'TesterLogin' C080"}, ""},
      {"RespondToChallenge", Mode::Ymsg10,
       [](ChatConnection& c) { return RespondToChallenge(c, "tester", "bD0kH8Oool8DklZDOCj2ISaJ"); }, 1,
       {"'YMSG' 0A000000 006B 0054 5A55AA55 01020304 '0' C080 'tester' C080 '6' C080 'SGmok0cMviUXIrcVt9Dv4Q--' C080 "
        "'96' C080 'fwakkLqPqn_YJAjZiFDE7A--' C080 '2' C080 '1' C080 '1' C080 'tester' C080 "
        "'135' C080 '5, 5, 0, 1214' C080"}, ""},
      {"SendText", Mode::Ymsg10, [](ChatConnection& c) { return SendText(c, "Linux:1", "hello"); }, 1,
       {"'YMSG' 0A000000 003A 00A8 00000000 01020304 '1' C080 'Tester' C080 '104' C080 'Linux:1' C080 "
        "'117' C080 'hello<font CRVL ~>' C080 '124' C080 '1' C080"}, ""},
  };
  // A reference to the function-local static, so the table is shared by every caller and never
  // copied per call.
  return rows;
}

// Only labels the trace; any mode that is neither Ycht nor Ymsg9 is named YMSG10.
const char* ModeName(Mode mode) { return mode == Mode::Ycht ? "YCHT" : mode == Mode::Ymsg9 ? "YMSG9" : "YMSG10"; }

// Adds nothing to ProtocolTest; the table test builds its own objects, while the long-join test
// uses the fixture's connection_, transport_ and session_.
class Requests : public ProtocolTest {};

// All rows run inside one test, so a failing row is known only by the trace label set just below.
TEST_F(Requests, BuildExactPacketsInEveryProtocol) {
  for (const RequestRow& row : Rows()) {
    // Row names repeat across modes, so the mode prefix is what tells, for example, the YCHT and
    // YMSG 9 PingServer rows apart.
    SCOPED_TRACE(std::string(ModeName(row.mode)) + " " + row.name);
    // A fresh connection and program state for each row.
    MemoryDisplay display;
    MemoryTransport transport;
    ChatSession session;
    RecordingEvents events;
    // The recorder is bound to this row's display window, so it sees only the notices raised by
    // this row's connection.
    RecordingNotices notices{display.Window()};
    // 'TesterLogin' shows up in the YMSG 9 PrepareChat and YMSG 10 PingServer packets, and in
    // lower case in the YMSG StartChatting packet.
    session.setAccountLogin("TesterLogin");
    // The category goes out as field 128 of the YMSG Invite packet.
    session.setRoomCategory("1600000002");
    // The connection keeps references to these locals, so the protocol and session id set after
    // this line still reach the request.
    ChatConnection connection{display.Window(), transport, session, events};
    // The Chat ID that the YMSG rows send as field 1.
    SetChatName("Tester");  // a YMSG start lower-cases it
    if (row.mode == Mode::Ycht) {
      // No session id is set for YCHT, whose header has no field for one.
      session.FixProtocol(Protocol::Ycht, false);
    } else {
      session.FixProtocol(Protocol::Ymsg, row.mode == Mode::Ymsg10);
      const uint8_t id[4] = {1, 2, 3, 4};
      // These four bytes are the header's last field, 01020304, in every YMSG row except
      // StartChatting.
      session.setSessionId(id);
    }
    // EXPECT rather than ASSERT, so the packets are still compared when the return value is wrong.
    EXPECT_EQ(row.request(connection), row.result);
    std::vector<std::string> sent = transport.SentPackets();
    // An ASSERT inside the loop returns from the whole test, so a count mismatch also skips every
    // later row.
    ASSERT_EQ(sent.size(), row.packets.size());
    // Bytes turns the row notation into raw bytes, and both sides go through Hex so that a failure
    // prints readable bytes instead of raw binary.
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(Hex(sent[i]), Hex(Bytes(row.packets[i])));
    // An empty notice expects an empty list; any other notice expects exactly that one entry and
    // nothing more.
    EXPECT_EQ(notices.Notices(), *row.notice ? std::vector<std::string>{row.notice} : std::vector<std::string>{});
    // A refused request must not raise the counter, since the expected count equals the number of
    // expected packets.
    EXPECT_EQ(session.counters.packetsSent.load(), row.packets.size());
  }
}

}  // namespace

namespace {

// A join of a room name of 64 characters and a space of 32 goes out whole and
// stays whole as the wanted room (the retries, the refusal lines and the
// return after a forced move use it); a longer space is refused.
TEST_F(Requests, ALongRoomAndSpaceJoinReachesTheWireWhole) {
  // Switches the fixture's own connection to YCHT, the protocol whose 16-byte header the check
  // below skips.
  UseYcht();
  const std::string name(kMaxJoinRoomName, 'r');
  const std::string space(kMaxJoinSpace, '7');
  const std::string join = name + "::" + space;
  // The name, the two-character "::" separator and the space must add up exactly to the longest
  // join text allowed, so this is the boundary case.
  ASSERT_EQ(join.size(), kMaxJoinText);
  EXPECT_EQ(JoinRoom(connection_, join), 1);
  std::vector<std::string> sent = transport_.SentPackets();
  ASSERT_EQ(sent.size(), 1u);
  // Everything after the 16-byte YCHT header is the payload, which must equal the join text with
  // nothing cut off.
  EXPECT_EQ(sent[0].substr(16), join);
  EXPECT_EQ(session_.wantedRoom(), join);

  // Clears the record so that the refused join below is checked on its own.
  transport_.ClearSent();
  // One more character in the space goes past the limit: the call returns 0 and nothing is sent.
  EXPECT_EQ(JoinRoom(connection_, join + "7"), 0);
  EXPECT_TRUE(transport_.SentPackets().empty());
  EXPECT_EQ(session_.wantedRoom(), join) << "a refused join leaves the wanted room";
}

}  // namespace
