// Every incoming handler over crafted packets, straight through the dispatch
// tables (no framing), into an events implementation that checks what the
// protocol promises: no name longer than 32 characters reaches the session,
// a room change names a room shorter than 64 characters, away codes are
// 0..11, and a dropped packet tells nothing else.
// Input: byte 0 bit 0 YCHT (else YMSG), bit 1 debug reports on, bits 2..7 the
// expected room changes; bytes 1..2 the type (little-endian); bytes 3..6 the
// status (little-endian, signed); the rest the payload.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/shared_settings.h"
#include "platform/threads.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "tests/fuzz/chat_fuzz_support.h"

namespace {
// CheckingEvents receives every callback the dispatch tables can make for one packet and aborts
// the run on any broken promise. Each reporting callback first calls Told, which fails once
// PacketFiltered has been seen for the current packet, so a drop must be the last thing said. Name
// checks every user name a callback carries against the 32-character limit. The entry point builds
// a logged-in session from the input's header bytes, clears the flag with NextPacket, dispatches
// exactly one packet and then checks the room-change counter.
class CheckingEvents : public ChatEvents {
 public:
  // Must run before each dispatch, or a drop from an earlier packet would fail the next one.
  void NextPacket() { filtered_ = false; }

  bool CategoryShown(const PacketCategory&) override { return true; }
  bool AnonymousMode() override { return false; }
  std::vector<std::string> ClientMarkerItems() override { return {}; }
  bool UploaderRunning(std::string_view) override { return false; }
  void MessageSent() override {}
  void SessionMoment(SessionEvent) override {}
  // Told runs before the flag is set, so a second drop notice for the same packet also aborts.
  void PacketFiltered(const EventOrigin&) override { Told(); filtered_ = true; }
  void RoomText(const EventOrigin&, const RoomTextEvent& e) override { Told(); Name(e.user); }
  void RoomEntered(const EventOrigin&, const RoomEntryEvent& e) override {
    Told();
    // The room length is checked only when the event carries properties.
    if (e.hasProperties && e.room.size() >= 64) std::abort();
    for (const RoomUser& user : e.users) Name(user.name);
  }
  void RoomRefused(const EventOrigin&, const RoomRefusalEvent&) override { Told(); }
  void Arrival(const EventOrigin&, const ArrivalEvent& e) override { Told(); Name(e.user); }
  void Departure(const EventOrigin&, const DepartureEvent& e) override { Told(); Name(e.user); }
  void AwayStatus(const EventOrigin&, const AwayEvent& e) override {
    Told(); Name(e.user);
    // Codes outside 0..11, negatives included, abort.
    if (e.code < 0 || e.code > 11) std::abort();
  }
  void BuddyStatus(const EventOrigin&, const BuddyStatusEvent& e) override {
    Told();
    for (const BuddyPresence& buddy : e.buddies) Name(buddy.user);
  }
  void PrivateMessage(const EventOrigin&, const PrivateMessageEvent& e) override {
    Told(); Name(e.sender); Name(e.recipient);
  }
  void Invitation(const EventOrigin&, const InvitationEvent& e) override { Told(); Name(e.inviter); Name(e.invitee); }
  void UserNotice(const EventOrigin&, const UserNoticeEvent& e) override { Told(); Name(e.user); }
  void ServiceNotice(const EventOrigin&, const ServiceNoticeEvent& e) override { Told(); Name(e.user); }
  void ServerText(const EventOrigin&, const ServerTextEvent&) override { Told(); }
  void SideText(const EventOrigin&, const SideTextEvent& e) override { Told(); Name(e.user); }
  void LoggedIn(const EventOrigin&) override { Told(); }
  void MailNotice(const EventOrigin&, int) override { Told(); }
  void UnhandledPacket(const EventOrigin&, const UnhandledPacketEvent&) override { Told(); }

 private:
  void Told() const {
    if (filtered_) std::abort();
  }
  static void Name(std::string_view name) {
    if (name.size() > 32) std::abort();
  }
  // Set only by PacketFiltered and cleared only by NextPacket.
  bool filtered_ = false;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartChatFuzzStateOnce();
  // The static initializer installs the do-nothing sleep hook once per process, not once per
  // input.
  static bool quiet = (platform::SetSleepHook([](unsigned) {}), true);
  (void)quiet;
  // Seven header bytes are required, and the payload is capped at kMaxPayloadLength so the copy
  // into packet.payload stays bounded.
  if (size < 7 || size - 7 > kMaxPayloadLength) return 0;
  const bool ycht = (data[0] & 1) != 0;
  App().debugFlags = (data[0] & 2) ? 0x20 : 0;
  SetChatName("fuzzer");
  CheckingEvents events;
  MemoryTransport transport{std::string()};
  ChatSession session;
  session.FixProtocol(ycht ? Protocol::Ycht : Protocol::Ymsg, false);
  session.setAccountLogin("fuzzlogin");
  session.sessionBegun = true;
  // Six bits give a starting count from 0 to 63.
  session.expectedRoomChanges = data[0] >> 2;
  CountingDisplay display;
  ChatConnection connection{display.Window(), transport, session, events};
  ChatPacket packet;
  // Zeroing leaves every payload byte past length at zero.
  std::memset(&packet, 0, sizeof packet);
  // For example, data[1] = 0x34 and data[2] = 0x12 give type 0x1234.
  packet.type = static_cast<uint32_t>(data[1] | data[2] << 8);
  uint32_t status;
  // memcpy reads the four bytes without an alignment demand, in host byte order.
  std::memcpy(&status, data + 3, 4);
  packet.status = static_cast<int32_t>(status);
  packet.length = static_cast<uint32_t>(size - 7);
  std::memcpy(packet.payload, data + 7, packet.length);
  events.NextPacket();
  HandlePacket(connection, ycht ? YchtDispatchTable() : YmsgDispatchTable(), packet);
  // Handlers may count the expected changes down but never below zero.
  if (session.expectedRoomChanges.load() < 0) std::abort();
  return 0;
}
