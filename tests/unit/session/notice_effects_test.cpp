// What each notice of the network and protocol layers shows: its exact lines
// and styles, its sound, its status text, its box, and the words of each
// question. Every kind has its row.
#include "session/notice_effects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/sound_events.h"

namespace {

// Builders for expected lines, one per style. V is a Text line with the third NoticeLine field
// set, used for lines such as "Receive Started".
NoticeLine E(std::string text) { return {LineStyle::Error, std::move(text)}; }
NoticeLine T(std::string text) { return {LineStyle::Text, std::move(text)}; }
NoticeLine D(std::string text) { return {LineStyle::Debug, std::move(text)}; }
NoticeLine V(std::string text) { return {LineStyle::Text, std::move(text), true}; }

// The message-box fields that ExpectEffect compares.
struct Box {
  std::string text{};
  std::string title{};
  unsigned style = 0;
};

// The defaults are no lines, sound 0, empty status and no box, so a row spells out only what
// differs.
struct Expected {
  std::vector<NoticeLine> lines{};
  int sound = 0;
  std::string status{};
  std::optional<Box> box{};
};

// Box presence is asserted first, so the box fields below are read only when both sides have a
// box.
void ExpectEffect(const NoticeEffect& effect, const Expected& expected) {
  EXPECT_EQ(effect.lines, expected.lines);
  EXPECT_EQ(effect.sound, expected.sound);
  EXPECT_EQ(effect.status, expected.status);
  ASSERT_EQ(effect.box.has_value(), expected.box.has_value());
  if (!effect.box) return;
  EXPECT_EQ(effect.box->text, expected.box->text);
  EXPECT_EQ(effect.box->title, expected.box->title);
  EXPECT_EQ(effect.box->style, expected.box->style);
}

// Checks every row and expects the rows to name each of the `kinds` kinds.
template <typename Rows, typename KindOf, typename Check>
void ForEveryKind(const Rows& rows, int kinds, KindOf kindOf, Check check) {
  // Kinds are collected in a set, so a kind with several rows, such as OwnLinesNotShown, counts
  // once. The count must equal `kinds`, so a new kind without a row fails. SCOPED_TRACE names the
  // kind in any failure inside check.
  std::set<int> seen;
  for (const auto& row : rows) {
    seen.insert(static_cast<int>(kindOf(row)));
    SCOPED_TRACE(KindName(kindOf(row)));
    check(row);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kinds)) << "a kind without its row";
}

TEST(NoticeEffects, EveryNetworkNoticeAndProgress) {
  using K = NetNotice::Kind;
  const struct {
    NetNotice notice;
    Expected expected;
  } rows[] = {
      {{.kind = K::CouldNot, .action = "Chat", .call = "connect", .host = "127.0.0.1", .error = 10061},
       {{E("*** Could not Chat"),
         E("*** connect(127.0.0.1) failed because the connection attempt was refused. [10061]")}}},
      {{.kind = K::NotInternetHost, .action = "Download", .call = "gethostbyname", .host = "odd.example"},
       {{E("*** Could not Download"),
         E("*** gethostbyname(odd.example) failed because odd.example is not an internet host.")}}},
      {{.kind = K::TransferFailed, .action = "Update", .detail = "receiving data", .error = 10054},
       {{E("*** Update failed while receiving data because the connection was reset by the remote side [10054]")}}},
      {{.kind = K::NotConnected}, {{E("*** Not connected.")}}},
      {{.kind = K::ConnectionClosed}, {{T("Chat connection closed.")}, kSoundChatClosed}},
      {{.kind = K::ProxyError, .text = "*** SOCKS error 91 connection rejected or failed."},
       {{E("*** SOCKS error 91 connection rejected or failed.")}}},
      {{.kind = K::SlotMissing, .number = 16},
       {{}, 0, "",
        Box{"Internal error: connection slot 16 does not exist (the record has 16 slots).", "Error",
            platform::kAskOk | platform::kAskIconError}}},
  };
  // Most network kinds give error lines only. ConnectionClosed gives a Text line and
  // kSoundChatClosed, and SlotMissing gives no line, only an error box with an OK button.
  ForEveryKind(
      rows, NetNotice::kKinds, [](const auto& row) { return row.notice.kind; },
      [](const auto& row) { ExpectEffect(EffectOf(row.notice), row.expected); });

  using P = NetProgress::Kind;
  const struct {
    NetProgress progress;
    const char* status;
  } steps[] = {
      {{P::FindingHost, "chat.example.net"}, "Finding Host chat.example.net"},
      {{P::Connected, {}}, "Connected"},
      {{P::SocketClosed, {}}, "Socket closed"},
      {{P::Failed, "connect to the POP3 mail server"}, "connect to the POP3 mail server failed"},
  };
  // Progress kinds change only the status text: no lines, no sound and no box.
  ForEveryKind(
      steps, NetProgress::kKinds, [](const auto& step) { return step.progress.kind; },
      [](const auto& step) { ExpectEffect(EffectOf(step.progress), {{}, 0, step.status}); });
}

TEST(NoticeEffects, EveryProtocolNotice) {
  using K = ProtocolNotice::Kind;
  // The credit line uses the tag table's escapes: ^[1m bold, ^[31m the <blue> colour, ^[m and
  // ^[x1m to close them, and ^[lm and ^[xlm around the link.
  const std::string credit = "\x1B[1m\x1B[31mYahoo! Chat\x1B[m\x1B[x1m \x1B[lmhttp://chat.yahoo.com/\x1B[xlm";
  const struct {
    ProtocolNotice notice;
    Expected expected;
  } rows[] = {
      {{.kind = K::Resynchronizing}, {{E("*** Resynchronizing on incoming data.")}}},
      {{.kind = K::Resynchronized, .count = 7}, {{E("*** Resynchronized after 7 bytes.")}}},
      {{.kind = K::HugePacket, .count = 2023}, {{E("*** huge (2023 bytes) incoming yahoo packet rejected.")}}},
      {{.kind = K::HugePacketEaten}, {{E("*** Finished eating huge packet.")}}},
      {{.kind = K::ShortRead, .subject = "Read packet header", .number = 16, .count = 9},
       {{E("*** Read packet header expected 16 bytes of data, but only 9 were received.")}}},
      {{.kind = K::ReadOnClosed}, {{E("*** The connection is closed.")}}},
      {{.kind = K::OwnLinesNotShown, .count = 1},
       {{E("*** One more of your lines was sent but is not shown here: too many were waiting to be shown.")}}},
      {{.kind = K::OwnLinesNotShown, .count = 3},
       {{E("*** 3 more of your lines were sent but are not shown here: too many were waiting to be shown.")}}},
      {{.kind = K::MissingField, .subject = "yahootext", .detail = "user", .bytes = "a\xC0\x80" "b", .number = 0x41},
       {{E("*** Error in 'yahootext'(0x41) packet"), E("*** expected field 'user' was not found."),
         E("a\xAB\xBB" "b")}}},  // the printable form (the bracket form without a settings record)
      {{.kind = K::PacketReport, .subject = "Unknown ", .detail = "UNKNOWN", .number = 0x63, .count = -2, .size = 20},
       {{T("Unknown (pkt: 0x63) (nam: UNKNOWN) (err: -2) (len: 20)")}}},
      {{.kind = K::PacketPair, .subject = "1", .detail = "username", .bytes = "sunny"}, {{D("  1(username) sunny")}}},
      {{.kind = K::UnexpectedField, .subject = "999", .detail = "ChatText"},
       {{D("Unexpected field '999' in ChatText packet")}}},
      {{.kind = K::UnexpectedTextMode, .subject = "7", .detail = "ChatText"},
       {{D("Unexpected text mode '7' in ChatText packet")}}},
      {{.kind = K::NotForYmsg, .subject = "dice"}, {{E("*** dice not implemented for YMSG")}}},
      {{.kind = K::RoomNameTooLong}, {{E("*** Room name too long")}}},
      {{.kind = K::KidnapInYcht}, {{E("*** Can not kidnap in YCHT mode")}}},
      {{.kind = K::ChallengeInYcht}, {{E("*** No challenge in YCHT mode")}}},
      {{.kind = K::ChallengeTooShort, .size = 5}, {{E("*** The login challenge is too short (5 bytes).")}}},
      {{.kind = K::SessionActive, .subject = "demo"},
       {{E("*** A demo session is already active, choose a different Chat ID")}}},
      {{.kind = K::SessionMutexTaken}, {{E("*** Session already active")}}},
      {{.kind = K::ChatStarting}, {{T("ChatStart...")}}},
      {{.kind = K::ChatStartFailed, .number = 10054}, {{E("*** Socket error [10054] during ChatStart.")}}},
      {{.kind = K::ReceiveStarted},
       {{V("Receive Started"), T(credit), T("(please be patient while Yahoo processes your login request)")},
        kSoundChatBegin}},
      {{.kind = K::Reconnecting}, {{T("#")}}},
      {{.kind = K::ReceiveEnded}, {{V("Receive Ended")}, kSoundChatEnd}},
      {{.kind = K::Disconnected}, {{V("Disconnected")}}},
      {{.kind = K::Authenticating}, {{V("Authenticating...")}}},
      {{.kind = K::LoginOk, .subject = "login.example.net"}, {{V("OK (login.example.net)")}}},
      {{.kind = K::LoginFailed}, {{V("Failed")}}},
      {{.kind = K::NoCookie, .subject = "127.0.0.1", .number = 8080},
       {{E("*** The server '127.0.0.1:8080' did not send a yahoo authentication cookie.  Try a different server, or "
           "try again later.")}}},
      {{.kind = K::NamePasswordError}, {{E("*** Name/Password error ***")}}},
      {{.kind = K::AlreadyLoggingIn}, {{E("*** Already Logging in, please wait...")}}},
      {{.kind = K::NoLoginOutlets}, {{E("*** This window keeps no account lists; the login was not started.")}}},
      {{.kind = K::EmptyLoginReply}, {{E("*** Authenticate received an empty buffer.")}}},
      {{.kind = K::ReplyIncomplete, .subject = "Loading Namelists"},
       {{E("*** Loading Namelists received an incomplete reply.")}}},
      {{.kind = K::ReplyTimedOut, .subject = "Authenticate", .number = 15},
       {{E("*** Authenticate got no complete reply within 15 seconds.")}}},
      {{.kind = K::AccountNotice, .subject = "*** Cookie was too big! (burp)"},
       {{E("*** Cookie was too big! (burp)")}}},
      {{.kind = K::LoadingNamelists}, {{V("Loading Namelists...")}}},
      {{.kind = K::NamelistsDone}, {{V("Done.")}}},
      {{.kind = K::NotInAnyRoom}, {{T("(you are not in any room)")}}},
      {{.kind = K::WeakPassword},
       {{E("Your password sucks, it can be cracked in minutes."),
         T("Passwords should contain a mix of UPPER and lower case characters, and numbers.\r\nLonger passwords are "
           "generally stronger than shorter passwords."),
         T("Change it at http://edit.yahoo.com/config/change_pw")}}},
      {{.kind = K::CrashDumpWriteFailed}, {{}, 0, "", Box{"File write failed", "Error", platform::kAskOk}}},
  };
  // OwnLinesNotShown has two rows because a count of 1 is written "One more ... was" and 3 is
  // written "3 more ... were". ReceiveStarted and ReceiveEnded carry their sounds, and
  // CrashDumpWriteFailed only a box.
  ForEveryKind(
      rows, ProtocolNotice::kKinds, [](const auto& row) { return row.notice.kind; },
      [](const auto& row) { ExpectEffect(EffectOf(row.notice), row.expected); });
}

TEST(NoticeEffects, EveryQuestion) {
  using K = ProtocolQuestion::Kind;
  // The yes/no style with a question icon is shared by three questions; the crash dump uses a
  // system-modal style without an icon.
  constexpr unsigned kYesNo = platform::kAskYesNo | platform::kAskIconQuestion;
  const struct {
    ProtocolQuestion question;
    Box box;
  } rows[] = {
      {{K::NonServiceServer, "chat.example.net"},
       {"Your connection info specifys a NON YAHOO server\nDo you really want to send your name and password\nto a "
        "non Yahoo server?",
        "chat.example.net", kYesNo}},
      {{K::TryOtherChatServers, {}},
       {"Connection to the CHAT server failed.\nDo you want to try all the other Yahoo servers?", "Error", kYesNo}},
      {{K::TryOtherAuthServers, "login.example.net"},
       {"Connection to the AUTHENTICATION server failed.\nDo you want to try all the other Yahoo servers?",
        "login.example.net", kYesNo}},
      {{K::CrashDump, {}},
       {"Select YES to dump recent packets to 'YCRASH.LOG' ,select NO to quit", "Corvelle Exception",
        platform::kAskYesNo | platform::kAskSystemModal}},
  };
  ForEveryKind(
      rows, ProtocolQuestion::kKinds, [](const auto& row) { return row.question.kind; },
      [](const auto& row) {
        // Only text, title and style are compared. NonServiceServer and TryOtherAuthServers take
        // the host they are given as the title, while TryOtherChatServers gets "Error".
        const platform::Question asked = QuestionOf(row.question);
        EXPECT_EQ(asked.text, row.box.text);
        EXPECT_EQ(asked.title, row.box.title);
        EXPECT_EQ(asked.style, row.box.style);
      });
}

}  // namespace
