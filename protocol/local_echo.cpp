/*
 * Builds one's own room line as a YCHT packet record and queues it in the session's own-line
 * queue. RunOwnLines later takes the queued packets and dispatches them through the YCHT table.
 * While an OwnLineWaking lives, the queue holds a transport wake, which it drops on destruction.
 */
#include "protocol/local_echo.h"

#include <cstring>
#include <string>

#include "core/shared_settings.h"
#include "core/calibration.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "protocol/packet_builder.h"
#include "protocol/protocol_notices.h"
#include "protocol/style_tag.h"

namespace {
// The payload of a local packet stays within 2023 bytes with its NUL.
constexpr size_t kLocalPayloadRoom = kMaxPayloadLength + 1;

class PayloadWriter {
 public:
  explicit PayloadWriter(ChatPacket& packet) : packet_(packet) {}
  void Put(std::string_view bytes) {
    // Each Put copies at most Room() - 1 bytes, keeping one for the NUL. With 5 bytes of room, a
    // 10-byte text puts 4, and later Puts copy nothing.
    size_t n = bytes.size() < Room() - 1 ? bytes.size() : Room() - 1;
    std::memcpy(packet_.payload + length_, bytes.data(), n);
    length_ += n;
  }
  // Bytes left, the NUL included.
  size_t Room() const { return kLocalPayloadRoom - length_; }
  size_t Length() const { return length_; }

 private:
  ChatPacket& packet_;
  size_t length_ = 0;
};
}  // namespace

void InjectLocalPacket(ChatConnection& connection, std::string_view user, std::string_view text, LineKind kind,
                       bool ownLine) {
  ChatPacket packet;
  // Zeroing leaves every field not set below, and the payload behind the text, at zero.
  std::memset(&packet, 0, sizeof packet);
  packet.type = YchtTypeOf(kind) | (ownLine ? kLocalPacketBit : 0);
  const std::string room = CurrentRoom();
  std::string wrapped = kind == LineKind::Think ? WrapThought(text) : std::string(text);
  PayloadWriter payload(packet);
  // With no current room, "noroom:1" takes its place in the room field.
  payload.Put(room.empty() ? std::string_view("noroom:1") : std::string_view(room));
  payload.Put(kFieldSeparator);
  payload.Put(user);
  payload.Put(kFieldSeparator);
  payload.Put(wrapped);
  // ClientMarker is given the room that is left, so it can fit the tag to the space.
  payload.Put(ClientMarker(payload.Room(), connection.events));
  packet.length = static_cast<uint32_t>(payload.Length());
  // Length never exceeds kMaxPayloadLength, so this NUL falls inside the room PayloadWriter kept.
  packet.payload[packet.length] = 0;
  packet.arrivalTicks = ReadTicks();
  connection.session.ownLines.Queue(packet);
}

void RunOwnLines(ChatConnection& connection) {
  OwnLineQueue::Waiting waiting = connection.session.ownLines.Take();
  for (ChatPacket& packet : waiting.lines) DispatchPacket(connection, YchtDispatchTable(), packet);
  // Lines that found the queue full are reported once, after the kept lines are dispatched.
  if (waiting.notKept)
    Notify(connection.window, {.kind = ProtocolNotice::Kind::OwnLinesNotShown, .count = waiting.notKept});
}

OwnLineWaking::OwnLineWaking(ChatConnection& connection) : queue_(connection.session.ownLines) {
  // The wake stays attached until the destructor clears it.
  queue_.SetWake(connection.transport.MakeWake());
}

OwnLineWaking::~OwnLineWaking() { queue_.SetWake(nullptr); }
