// The client-identification block: building this program's own, and
// classifying the senders' clients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/client_marker.h"
#include "tests/support/recording_events.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

// The items, each beginning with "~", that the packets' block carries.
TEST(ClientMarker, ItemsByServerState) {
  // A default state yields no items at all. The checks below then change one field at a time, so
  // each expectation also depends on every field set before it.
  ClientMarkerState state;
  EXPECT_TRUE(ClientMarkerItems(state).empty());

  state.serverAccess = true;
  // With access granted, the server bits become the letter after "w". These two bits give "B".
  state.serverBits = kServerWebcam | kServerPassword;
  state.serverAddress = "10.1.2.3:8080";
  EXPECT_EQ(ClientMarkerItems(state), std::vector<std::string>{"~wB"});  // private server: no address
  // Making the server public appends ",address" to the same item.
  state.serverPublic = true;
  EXPECT_EQ(ClientMarkerItems(state), std::vector<std::string>{"~wB,10.1.2.3:8080"});
  state.serverAccess = false;
  EXPECT_TRUE(ClientMarkerItems(state).empty());  // public but closed
  // A preset address with no bits still yields an item even though serverAccess is now false. The
  // letter then reads "1" and the address follows.
  state.addressPreset = true;
  state.serverBits = 0;
  EXPECT_EQ(ClientMarkerItems(state), std::vector<std::string>{"~w1,10.1.2.3:8080"});
}

TEST(ClientMarker, CounterLettersLowestByteFirst) {
  ClientMarkerState state;
  state.calibrationTicks = 0x0123456789ABCDEFull;
  // EF CD AB 89 67 45 23 01, each byte high nibble first, 'A' + nibble.
  EXPECT_EQ(ClientMarkerItems(state), std::vector<std::string>{"~tOPMNKLIJGHEFCDAB"});
  // Zero still gives sixteen letters, two per byte of the 64-bit count, so the counter item has
  // one length for these values.
  state.calibrationTicks = 0;
  EXPECT_EQ(ClientMarkerItems(state), std::vector<std::string>{"~tAAAAAAAAAAAAAAAA"});
}

// A null text becomes an empty optional and yields kClientActivity, unlike the empty string, which
// yields kClientUnknown. The CRVL rows reject any block that is unterminated, has an unknown item,
// or has a "w" with no letter. They also reject a counter of the wrong length or with a letter
// past 'P', a port of 0 or above 65535, and an empty or malformed address.
TEST(IdentifyClient, ClientValues) {
  const struct {
    const char* text;  // nullptr: no identification text
    uint32_t value;
  } rows[] = {
      {nullptr, kClientActivity},
      {"", kClientUnknown},
      {"ab", kClientUnknown},
      {"<font CRVL ~>", kClientCorvelle},
      {"text<font CRVL ~w5~>", kClientCorvelle | 5},
      {"<font CRVL ~wF~tAAAAAAAAAAAAAAAA~>", kClientCorvelle | 0xF},
      {"<font CRVL ~", kClientUnknown},
      {"<font CRVL ~x~>", kClientUnknown},
      {"<font CRVL ~w~>", kClientUnknown},
      {"<font CRVL ~tAAAA~>", kClientUnknown},
      {"<font CRVL ~tAAAAAAAAAAAAAAAQ~>", kClientUnknown},
      {"<font CRVL ~tAAAAAAAAAAAAAAAAA~>", kClientUnknown},
      {"<font CRVL ~w1,1.2.3.4:0~>", kClientUnknown},
      {"<font CRVL ~w1,1.2.3.4:65536~>", kClientUnknown},
      {"<font CRVL ~w1,1.2.3.4x~>", kClientUnknown},
      {"<font CRVL ~w1,~>", kClientUnknown},
      {"<font CRVL ~w1,1.2.3.4.5.6.7.8~>", kClientUnknown},
      {"<font ext >", kClientCheeta},
      {"x^[\x99m", kClientLoopyChat},
      {"^[fArial;10mx", kClientQtChat},
      {"#camera,m here", kClientYChat},
      {"^[#1m text", kClientYChat},
      {"^[#ff0000m text", kClientUnknown},
      {"^[0mreset", kClientCheeta},
      {"^[$m^[!m", kClientCheeta},
      {"plain text", kClientUnknown},
  };
  for (const auto& row : rows) {
    std::optional<std::string_view> text;
    // text views escaped, so escaped must be declared first and must stay alive until
    // IdentifyClient returns.
    std::string escaped = row.text ? Esc(row.text) : "";
    if (row.text) text = escaped;
    EXPECT_EQ(IdentifyClient(text).value, row.value) << (row.text ? row.text : "(none)");
  }
}

// Each row checks the address and port split out of the "w" item. A missing port reports 80, and
// any later item that fails to parse leaves an empty address and port 0.
TEST(IdentifyClient, ServerAddressAndCounter) {
  const struct {
    const char* text;
    const char* address;
    uint16_t port;
  } rows[] = {
      {"<font CRVL ~w3,192.168.1.20:8080~>", "192.168.1.20", 8080},
      {"<font CRVL ~w1,10.0.0.1~>", "10.0.0.1", 80},
      {"<font CRVL ~w1,10.0.0.1~tAAAAAAAAAAAAAAAA~>", "10.0.0.1", 80},
      {"<font CRVL ~w1,10.0.0.1:99~bad~>", "", 0},  // a block that does not parse names no address
  };
  for (const auto& row : rows) {
    ClientIdentity identity = IdentifyClient(std::string_view(row.text));
    EXPECT_EQ(identity.serverAddress, row.address) << row.text;
    EXPECT_EQ(identity.serverPort, row.port) << row.text;
  }
  // These are the letters the counter test built from the same value, so decoding inverts that
  // encoding.
  ClientIdentity withTicks = IdentifyClient(std::string_view("<font CRVL ~tOPMNKLIJGHEFCDAB~>"));
  ASSERT_TRUE(withTicks.sentTicks.has_value());
  EXPECT_EQ(*withTicks.sentTicks, 0x0123456789ABCDEFull);
  // An unknown item after a valid counter also drops the counter, so the whole block is rejected,
  // not just the bad item.
  EXPECT_FALSE(IdentifyClient(std::string_view("<font CRVL ~tOPMNKLIJGHEFCDAB~q~>")).sentTicks.has_value());
}

// Round trip: the items this program builds, wrapped by ClientMarker, must identify as its own
// client with the same server and counter.
TEST(IdentifyClient, ReadsItsOwnBlockBack) {
  ClientMarkerState state;
  state.addressPreset = true;
  state.serverBits = kServerShared;
  state.serverAddress = "127.0.0.1:8081";
  state.calibrationTicks = 0xFEDCBA9876543210ull;
  // The block as the packets carry it.
  RecordingEvents events;
  events.markerItems = ClientMarkerItems(state);
  ClientIdentity identity = IdentifyClient(ClientMarker(512, events));
  // The value holds kServerOn although serverAccess was never set. Here the preset address alone
  // marks the server as on, alongside the state's bits.
  EXPECT_EQ(identity.value, uint32_t(kClientCorvelle) | kServerOn | kServerShared);
  EXPECT_EQ(identity.serverAddress, "127.0.0.1");
  EXPECT_EQ(identity.serverPort, 8081);
  EXPECT_EQ(identity.sentTicks, 0xFEDCBA9876543210ull);
}

}  // namespace
