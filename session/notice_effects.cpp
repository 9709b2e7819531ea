/*
 * Turns each network and protocol notice into a NoticeEffect value, and each protocol question
 * into a platform::Question; nothing is shown here. Each EffectOf overload switches on the
 * notice's kind and builds the effect with small helpers that start it with one line. Cases that
 * need more push further lines, a sound or a box onto that value. Numbers go through N as decimal
 * text.
 */
#include "session/notice_effects.h"

#include <string_view>

#include "core/service_hosts.h"
#include "core/sound_events.h"
#include "core/text_format.h"
#include "net/connection_slots.h"
#include "net/net_errors.h"
#include "protocol/packet_log.h"

namespace {

// Copies a view into a string so that C can give the formatter a NUL-terminated pointer; a
// string_view's data need not end in NUL.
std::string Text(std::string_view text) { return std::string(text); }
// The pointer lives only as long as the string; here every string passed is a temporary that lasts
// to the end of the FormatString call it appears in.
const char* C(const std::string& text) { return text.c_str(); }
// The program's formatter takes no 64-bit numbers: they go in as text.
std::string N(int64_t number) { return std::to_string(number); }
// Converts to unsigned for the %02X format; values out of unsigned range wrap.
unsigned Type(int64_t type) { return static_cast<unsigned>(type); }

// Starts an effect with one line and no sound, status or box; callers may add more lines to the
// value returned.
NoticeEffect Line(LineStyle style, std::string text) {
  NoticeEffect effect;
  effect.lines.push_back({style, std::move(text)});
  return effect;
}
NoticeEffect ErrorLine(std::string text) { return Line(LineStyle::Error, std::move(text)); }
NoticeEffect TextLine(std::string text) { return Line(LineStyle::Text, std::move(text)); }
NoticeEffect DebugLine(std::string text) { return Line(LineStyle::Debug, std::move(text)); }
// Like TextLine, but marked verboseOnly.
NoticeEffect VerboseLine(std::string text) {
  NoticeEffect effect;
  effect.lines.push_back({LineStyle::Text, std::move(text), true});
  return effect;
}
// An effect with only a box and no lines.
NoticeEffect Box(std::string text, std::string title, unsigned style) {
  NoticeEffect effect;
  effect.box = platform::Question{std::move(text), std::move(title), style};
  return effect;
}

// "*** Could not <action>" and "*** <call>(<host>) failed because <reason>".
NoticeEffect CouldNot(const NetNotice& n, const std::string& reason) {
  // Two error lines: the action that failed, then the call with its host and the reason.
  NoticeEffect effect = ErrorLine(FormatString("*** Could not %s", C(Text(n.action))));
  effect.lines.push_back(
      {LineStyle::Error, FormatString("*** %s(%s) failed because %s", C(Text(n.call)), C(Text(n.host)), C(reason))});
  return effect;
}

// The service name and home page placed between fixed escape sequences.
std::string CreditLine() {
  return FormatString("\x1B[1m\x1B[31m%s\x1B[m\x1B[x1m \x1B[lm%s\x1B[xlm", service::kServiceName,
                      service::kServiceHomePage);
}

}  // namespace

NoticeEffect EffectOf(const NetNotice& n) {
  using K = NetNotice::Kind;
  switch (n.kind) {
    case K::CouldNot:
      return CouldNot(n, NetErrorTextFor(n.error));
    case K::NotInternetHost:
      // Uses the same two-line form as CouldNot, with its own reason in place of the error code's
      // text.
      return CouldNot(n, Text(n.host) + " is not an internet host.");
    case K::TransferFailed:
      return ErrorLine(FormatString("*** %s failed while %s because %s", C(Text(n.action)), C(Text(n.detail)),
                                    NetErrorTextFor(n.error).c_str()));
    case K::NotConnected:
      return ErrorLine("*** Not connected.");
    // Both a sound and a plain text line.
    case K::ConnectionClosed: {
      NoticeEffect effect = TextLine("Chat connection closed.");
      effect.sound = kSoundChatClosed;
      return effect;
    }
    case K::ProxyError:
      return ErrorLine(Text(n.text));
    case K::SlotMissing:
      // The slot asked for, reported with the slot count.
      return Box(FormatString("Internal error: connection slot %d does not exist (the record has %d slots).", n.number,
                              kConnectionSlotCount),
                 "Error", platform::kAskOk | platform::kAskIconError);
  }
  // Reached only for a kind outside the enum; the empty effect shows nothing.
  return {};
}

NoticeEffect EffectOf(const NetProgress& p) {
  NoticeEffect effect;
  switch (p.kind) {
    // Progress changes only the status text and never writes a line.
    case NetProgress::Kind::FindingHost: effect.status = "Finding Host " + Text(p.subject); break;
    case NetProgress::Kind::Connected: effect.status = "Connected"; break;
    case NetProgress::Kind::SocketClosed: effect.status = "Socket closed"; break;
    case NetProgress::Kind::Failed: effect.status = Text(p.subject) + " failed"; break;
  }
  return effect;
}

NoticeEffect EffectOf(const ProtocolNotice& n) {
  using K = ProtocolNotice::Kind;
  const std::string subject = Text(n.subject);
  const std::string detail = Text(n.detail);
  switch (n.kind) {
    case K::Resynchronizing:
      return ErrorLine("*** Resynchronizing on incoming data.");
    case K::Resynchronized:
      // The byte count goes in as text through N.
      return ErrorLine(FormatString("*** Resynchronized after %s bytes.", C(N(n.count))));
    case K::HugePacket:
      return ErrorLine(FormatString("*** huge (%s bytes) incoming yahoo packet rejected.", C(N(n.count))));
    case K::HugePacketEaten:
      return ErrorLine("*** Finished eating huge packet.");
    case K::ShortRead:
      // With number 10 and count 4 this reads "expected 10 bytes of data, but only 4 were
      // received"; a count of 0 drops "only" and a count of 1 takes "was".
      return ErrorLine(FormatString("*** %s expected %s bytes of data, but %s%s %s received.", C(subject),
                                    C(N(n.number)), n.count == 0 ? "" : "only ", C(N(n.count)),
                                    n.count == 1 ? "was" : "were"));
    case K::ReadOnClosed:
      return ErrorLine("*** The connection is closed.");
    case K::OwnLinesNotShown:
      // A count of 1 gets its own sentence; any other count is written as a number.
      return ErrorLine(n.count == 1 ? std::string("*** One more of your lines was sent but is not shown here: too many "
                                                  "were waiting to be shown.")
                                    : FormatString("*** %s more of your lines were sent but are not shown here: too "
                                                   "many were waiting to be shown.",
                                                   C(N(n.count))));

    case K::MissingField: {
      // Three error lines: the packet's name and type in hex, the missing field, and the packet's
      // bytes rendered.
      NoticeEffect effect = ErrorLine(FormatString("*** Error in '%s'(0x%02X) packet", C(subject), Type(n.number)));
      effect.lines.push_back({LineStyle::Error, FormatString("*** expected field '%s' was not found.", C(detail))});
      effect.lines.push_back({LineStyle::Error, RenderBytes(n.bytes)});
      return effect;
    }
    case K::PacketReport:
      // The type is written as at least two hex digits; the other values are passed as text.
      return TextLine(FormatString("%s(pkt: 0x%02X) (nam: %s) (err: %s) (len: %s)", C(subject), Type(n.number),
                                   C(detail), C(N(n.count)), C(N(n.size))));
    case K::PacketPair:
      // %3s right-aligns a subject shorter than three characters.
      return DebugLine(FormatString("%3s(%s) %s", C(subject), C(detail), RenderBytes(n.bytes).c_str()));
    case K::UnexpectedField:
      return DebugLine(FormatString("Unexpected field '%s' in %s packet", C(subject), C(detail)));
    case K::UnexpectedTextMode:
      return DebugLine(FormatString("Unexpected text mode '%s' in %s packet", C(subject), C(detail)));

    case K::NotForYmsg:
      return ErrorLine(FormatString("*** %s not implemented for YMSG", C(subject)));
    case K::RoomNameTooLong:
      return ErrorLine("*** Room name too long");
    case K::KidnapInYcht:
      return ErrorLine("*** Can not kidnap in YCHT mode");
    case K::ChallengeInYcht:
      return ErrorLine("*** No challenge in YCHT mode");
    case K::ChallengeTooShort:
      return ErrorLine(FormatString("*** The login challenge is too short (%s bytes).", C(N(n.size))));

    case K::SessionActive:
      return ErrorLine(FormatString("*** A %s session is already active, choose a different Chat ID", C(subject)));
    case K::SessionMutexTaken:
      return ErrorLine("*** Session already active");
    case K::ChatStarting:
      return TextLine("ChatStart...");
    case K::ChatStartFailed:
      return ErrorLine(FormatString("*** Socket error [%s] during ChatStart.", C(N(n.number))));
    // The credit and patience lines are plain text and always shown; only "Receive Started"
    // depends on the verbose switch.
    case K::ReceiveStarted: {
      NoticeEffect effect = VerboseLine("Receive Started");
      effect.sound = kSoundChatBegin;
      effect.lines.push_back({LineStyle::Text, CreditLine()});
      effect.lines.push_back({LineStyle::Text, "(please be patient while Yahoo processes your login request)"});
      return effect;
    }
    case K::Reconnecting:
      // A single "#" for each reconnect.
      return TextLine("#");
    case K::ReceiveEnded: {
      NoticeEffect effect = VerboseLine("Receive Ended");
      effect.sound = kSoundChatEnd;
      return effect;
    }
    case K::Disconnected:
      return VerboseLine("Disconnected");

    case K::Authenticating:
      return VerboseLine("Authenticating...");
    case K::LoginOk:
      // The subject is shown in parentheses after OK.
      return VerboseLine("OK (" + subject + ")");
    case K::LoginFailed:
      return VerboseLine("Failed");
    case K::NoCookie:
      // The subject is the server name and the number its port.
      return ErrorLine(FormatString("*** The server '%s:%s' did not send a yahoo authentication cookie.  Try a "
                                    "different server, or try again later.",
                                    C(subject), C(N(n.number))));
    case K::NamePasswordError:
      return ErrorLine("*** Name/Password error ***");
    case K::AlreadyLoggingIn:
      return ErrorLine("*** Already Logging in, please wait...");
    case K::NoLoginOutlets:
      return ErrorLine("*** This window keeps no account lists; the login was not started.");
    case K::EmptyLoginReply:
      return ErrorLine("*** Authenticate received an empty buffer.");
    case K::ReplyIncomplete:
      return ErrorLine(FormatString("*** %s received an incomplete reply.", C(subject)));
    case K::ReplyTimedOut:
      return ErrorLine(FormatString("*** %s got no complete reply within %s seconds.", C(subject), C(N(n.number))));
    case K::AccountNotice:
      return ErrorLine(subject);
    case K::LoadingNamelists:
      return VerboseLine("Loading Namelists...");
    case K::NamelistsDone:
      return VerboseLine("Done.");
    case K::NotInAnyRoom:
      return TextLine("(you are not in any room)");
    case K::WeakPassword: {
      NoticeEffect effect = ErrorLine("Your password sucks, it can be cracked in minutes.");
      // The advice line holds its own CR LF, so it shows as two lines within one entry.
      effect.lines.push_back({LineStyle::Text,
                              "Passwords should contain a mix of UPPER and lower case characters, and numbers.\r\n"
                              "Longer passwords are generally stronger than shorter passwords."});
      effect.lines.push_back({LineStyle::Text, std::string("Change it at ") + service::kPasswordChangePage});
      return effect;
    }

    case K::CrashDumpWriteFailed:
      // A box with an OK button only and no lines.
      return Box("File write failed", "Error", platform::kAskOk);
  }
  return {};
}

// Each question is yes/no with the question icon, except the crash dump, which is system modal and
// has no icon.
platform::Question QuestionOf(const ProtocolQuestion& q) {
  constexpr unsigned kYesNo = platform::kAskYesNo | platform::kAskIconQuestion;
  const std::string subject = Text(q.subject);
  switch (q.kind) {
    case ProtocolQuestion::Kind::NonServiceServer:
      // The title is the notice's subject.
      return {"Your connection info specifys a NON YAHOO server\nDo you really want to send your name and password\n"
              "to a non Yahoo server?",
              subject, kYesNo};
    case ProtocolQuestion::Kind::TryOtherChatServers:
      // This one has a fixed "Error" title, while the authentication question uses the subject.
      return {"Connection to the CHAT server failed.\nDo you want to try all the other Yahoo servers?", "Error",
              kYesNo};
    case ProtocolQuestion::Kind::TryOtherAuthServers:
      return {"Connection to the AUTHENTICATION server failed.\nDo you want to try all the other Yahoo servers?",
              subject, kYesNo};
    case ProtocolQuestion::Kind::CrashDump:
      return {"Select YES to dump recent packets to 'YCRASH.LOG' ,select NO to quit", "Corvelle Exception",
              platform::kAskYesNo | platform::kAskSystemModal};
  }
  // Reached only for a kind outside the enum; gives a default Question.
  return {};
}
