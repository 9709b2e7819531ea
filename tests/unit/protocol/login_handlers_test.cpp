// The YMSG login handlers: the challenge is answered once the session has
// begun, with the session identifier of the challenge; a login failure names
// its reason (a wrong password included) and never asks for a reconnect.
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "protocol/packet_reader.h"
#include "protocol/packet_reports.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// Runs every test in this fixture on YMSG, after the base setup has put the session on YCHT.
class LoginHandlers : public ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    UseYmsg();
  }
  // Feeds the stream to the memory transport and lets the YMSG receive loop read and dispatch it
  // through the YMSG table.
  void Receive(const std::string& stream) {
    transport_.SetIncoming(stream);
    RunReceiveLoop(connection_, YmsgDispatchTable());
  }
};

TEST_F(LoginHandlers, ChallengeIsAnsweredWithItsSessionIdentifier) {
  session_.sessionBegun = true;
  SetChatName("tester");
  // A challenge packet (service 87) with the challenge string in field 94; its last argument is
  // the session id, which the handler must adopt.
  Receive(ServerYmsg(87, 1, YmsgFields({{"1", "testerlogin"}, {"13", "0"}, {"94", "ibxUdl7dXTPyLsxPFkThf4Vu"}}),
                     "\x0A\x0B\x0C\x0D"));
  EXPECT_EQ(session_.sessionId(), (ChatSession::SessionId{0x0A, 0x0B, 0x0C, 0x0D}));
  ASSERT_EQ(transport_.SentPackets().size(), 1u);
  const std::string sent = transport_.SentPackets()[0];
  // The first 20 bytes are the reply's header: its last four bytes carry the challenge's session
  // id, and bytes 8 and 9 carry the length 0x0057.
  EXPECT_EQ(Hex(sent.substr(0, 20)), Hex(Bytes("'YMSG' 09000000 0057 0054 00000000 0A0B0C0D")));
  // The answer goes out in field 6, framed by the C0 80 separators on both sides.
  EXPECT_NE(sent.find("6\xC0\x80" "6EsynYAfWE55vVr31ubjUw--\xC0\x80"), std::string::npos);
}

TEST_F(LoginHandlers, ChallengeBeforeTheSessionBeganIsOnlyReported) {
  // With debugFlags at 0x20, packet reports reach the notices; the test further down shows that
  // they are off at 0.
  App().debugFlags = 0x20;
  session_.sessionBegun = false;
  transport_.SetIncoming(ServerYmsg(87, 1, YmsgFields({{"1", "x"}, {"13", "0"}, {"94", "ibxUdl7dXTPyLsxPFkThf4Vu"}})));
  ChatPacket packet;
  // Dispatch without the YMSG loop, which would begin the session.
  ASSERT_EQ(ReadPacket(connection_, packet), 1);
  DispatchPacket(connection_, YmsgDispatchTable(), packet);
  EXPECT_TRUE(transport_.SentPackets().empty());
  ASSERT_FALSE(notices_.Notices().empty());
  // A starting-position rfind of 0 checks that the first notice begins with the report prefix; the
  // rest of the line is not compared.
  EXPECT_EQ(notices_.Notices()[0].rfind("PacketReport subject=UnexpectedChallenge |detail=AuthChallenge|number=87|", 0),
            0u);
}

TEST_F(LoginHandlers, ShortChallengeIsRefusedNotIndexed) {
  session_.sessionBegun = true;
  // The field-94 value "short" has only 5 characters, so the handler refuses it before indexing
  // into it, and the notice reports size=5.
  Receive(ServerYmsg(87, 1, YmsgFields({{"1", "x"}, {"13", "0"}, {"94", "short"}})));
  EXPECT_TRUE(transport_.SentPackets().empty());
  EXPECT_EQ(notices_.Notices(), std::vector<std::string>{"ChallengeTooShort size=5"});
}

TEST_F(LoginHandlers, LoginFailureNamesItsReasonAndNeverAsksForReconnect) {
  const std::string notice = "ServiceNotice(yahoologin) 3|*** Login failed because ";
  const struct {
    const char* code;
    std::vector<std::string> events;
    bool reconnect;
  } rows[] = {
      {"1", {notice + "the name is illegal.|"}, false},
      {"3", {notice + "the account is unknown.|"}, false},
      {"14", {notice + "the account is restricted.|"}, false},
      {"13", {notice + "the password is wrong. Check it in the Connection dialog and log in again.|"}, false},
      {"99", {notice + "of an unknown reason (code 99); please report this code to the program's maintainer.|"}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    // Service 84 with status -1 is the login failure, and field 66 carries the reason code of each
    // row.
    Receive(ServerYmsg(84, -1, YmsgFields({{"0", "x"}, {"66", row.code}})));
    EXPECT_EQ(events_.Take(), row.events);
    EXPECT_EQ(transport_.TakeReconnectRequest(), row.reconnect);
  }
  // The reasons go out as session events, so none of them reaches the notices.
  EXPECT_TRUE(notices_.Notices().empty());  // the session shows what the handler reports
}

TEST_F(LoginHandlers, AReportShowsOnlyTheCopyTakenWhenReportsWereOn) {
  // Reports switched on between a handler's copy and its report show nothing
  // rather than an unset packet record.
  UseYmsg();
  // Service 87 with status 5 and a single field, "1" = "x", gives a 6-byte payload: "1", C0 80,
  // "x", C0 80.
  transport_.SetIncoming(ServerYmsg(87, 5, YmsgFields({{"1", "x"}})));
  ChatPacket packet;
  ASSERT_EQ(ReadPacket(connection_, packet), 1);
  App().debugFlags = 0;
  // Built while reports are off, so this copy keeps no packet record, and its later report prints
  // nothing even with reports on.
  const ReceivedPacket unkept(packet);
  App().debugFlags = 0x20;
  unkept.Report(connection_, kSpecialCaseLabel);
  EXPECT_TRUE(notices_.Notices().empty());
  const ReceivedPacket kept(packet);
  // Changing the original after the copy shows that the report reads the copy: it still prints
  // bytes=x.
  packet.payload[0] = 'X';  // the handler cuts the packet afterwards
  kept.Report(connection_, kSpecialCaseLabel);
  EXPECT_EQ(notices_.Notices(),
            (std::vector<std::string>{
                "PacketReport subject=SpecialCaseNeedsHandling |detail=AuthChallenge|number=87|count=5|size=6",
                "PacketPair subject=1|detail=username|bytes=x"}));
}

}  // namespace
