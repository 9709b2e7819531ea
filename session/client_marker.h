#pragma once
// The client-identification block: the items of the trailing "<font CRVL "
// ... "~>" that this program appends to its own room text, emotes and
// thoughts (the block itself is built with each packet, protocol/style_tag.h),
// and the classification of other users' clients by what their text carries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/style_tag.h"


// The bits of the "~w" item: the user's HTTP file and webcam server.
enum ServerBit : unsigned {
  kServerOn = 0x1,        // set whenever the item is sent
  kServerWebcam = 0x2,    // a webcam picture is offered
  kServerShared = 0x4,    // a shared folder is listed
  kServerPassword = 0x8,  // a password is asked for
};

// What the block tells about the user, read when a line is sent.
struct ClientMarkerState {
  bool addressPreset = false; // an address was preset with the ipaddr command
  bool serverAccess = false;  // the HTTP server has access switched on
  bool serverPublic = false;  // ... and is public
  unsigned serverBits = 0;    // ServerBit
  std::string serverAddress;  // "a.b.c.d:port"
  // While the ping calibration runs over the text-chat protocol on a port
  // above 8000: the high-resolution counter as the line is sent.
  std::optional<uint64_t> calibrationTicks;
};

// The items of the block, in order, each beginning with "~":
//  - "~w" and the server bits in hexadecimal (kServerOn always set), present
//    when an address is preset or the server has access on; followed by ","
//    and the server address when an address is preset or the server is
//    public with access on;
//  - "~t" and 16 letters 'A'..'P': the counter's 8 bytes lowest first, each
//    as two letters, high nibble first, letter = 'A' + nibble.
std::vector<std::string> ClientMarkerItems(const ClientMarkerState& state);

// The client values handed to the user list, which names them in its legend.
enum ClientValue : uint32_t {
  kClientActivity = 0,             // no identification text: activity only
  kClientQtChat = 0x01000000,      // font escapes
  kClientLoopyChat = 0x02000000,   // ESC "[" followed by byte 0x99
  kClientCorvelle = 0x10000000,    // this program's block; the "~w" bits in 0..3
  kClientYChat = 0x20000000,       // "#camera,m" or ESC "[#" and a decimal digit
  kClientCheeta = 0x40000000,      // "<font ext ", or the service's own escapes
  kClientUnknown = 0x80000000,     // too short, unmarked, or a block that does not parse
};

// What a line's identification text tells about its sender's client.
struct ClientIdentity {
  uint32_t value = kClientActivity;
  // From this program's "~w" item, when it named one.
  std::string serverAddress;  // dotted
  uint16_t serverPort = 0;
  // From this program's "~t" item: the sender's counter when the line left.
  std::optional<uint64_t> sentTicks;
};

// Classifies a sender's client from the identification text of a line
// (nothing when there is none): an empty text or one shorter than 3 bytes is
// unknown; this program's block is read item by item ("~w" with its digit and
// optional address ",a.b.c.d:port" or ",a.b.c.d" for port 80; "~t" with its
// 16 letters; "~>" ends) and is unknown, without address or counter, unless it
// reaches its "~>"; then "<font ext "; then the escapes that other clients
// leave in their text.
ClientIdentity IdentifyClient(std::optional<std::string_view> text);
