#include "net/local_address.h"

#include "core/app_record.h"
#include "net/addresses.h"
#include "platform/sockets.h"
#include "tests/support/app_fixture.h"
#include "tests/support/tcp_test_server.h"

namespace {

class LocalAddressTest : public AppTest {
 protected:
  void TearDown() override {
    SetHttpServerPort(8001);
    AppTest::TearDown();
  }
  SocketLibraryForTest library_;
};

// The machine's own addresses as the platform reports them.
std::vector<uint32_t> OwnAddresses() {
  std::string name;
  platform::HostAddresses found;
  if (!platform::LocalHostName(name) || !platform::LookupHost(name.c_str(), found)) return {};
  return found.addresses;
}

}  // namespace

TEST_F(LocalAddressTest, ForcedAddressAndTheAdvertisedForm) {
  App().options.IpAddr = static_cast<int32_t>(MakeAddress(10, 20, 30, 40));
  SetHttpServerPort(8001);
  UpdateLocalAddress();
  EXPECT_EQ(LocalAddress().text, "10.20.30.40");
  EXPECT_EQ(LocalAddress().value, MakeAddress(10, 20, 30, 40));
  EXPECT_EQ(LocalAddress().advertised, "10.20.30.40:8001");
  SetHttpServerPort(80);
  UpdateLocalAddress();
  EXPECT_EQ(LocalAddress().advertised, "10.20.30.40");
}

TEST_F(LocalAddressTest, TheLowestByteIsTheFirstOctet) {
  App().options.IpAddr = 0x0100007F;
  UpdateLocalAddress();
  EXPECT_EQ(LocalAddress().text, "127.0.0.1");
}

// The index rules over lists the test makes: any machine's own name gives one
// of these shapes.
TEST(OwnAddressIndex, ChoosesByTheIndexRules) {
  std::vector<uint32_t> twelve;
  for (uint32_t i = 1; i <= 12; ++i) twelve.push_back(MakeAddress(10, 0, 0, static_cast<uint8_t>(i)));
  const std::vector<uint32_t> two = {MakeAddress(10, 0, 0, 1), MakeAddress(10, 0, 0, 2)};
  struct Row {
    const std::vector<uint32_t>* addresses;
    int hostNum;
    uint32_t chosen;
  };
  const Row rows[] = {
      {&twelve, 0, twelve[0]},  {&twelve, 1, twelve[1]},   {&twelve, 9, twelve[9]},
      {&twelve, -1, twelve[9]},  // below 0 counts as 9
      {&twelve, -500, twelve[9]},
      {&twelve, 10, twelve[0]},  // above 9 counts as 0
      {&twelve, 11, twelve[0]}, {&two, 1, two[1]},       {&two, 5, two[0]},  // past the end: the first
      {&two, -1, two[0]},
  };
  for (const Row& row : rows) EXPECT_EQ(ChooseOwnAddress(*row.addresses, row.hostNum), row.chosen) << row.hostNum;
  EXPECT_EQ(ChooseOwnAddress({}, 0), 0u);
}

// Without a forced address the machine's own name decides, through the index
// rules; a name that does not resolve leaves the address unknown. Either way
// the result is what the platform reports for this machine.
TEST_F(LocalAddressTest, OwnNameWithTheIndexRules) {
  const std::vector<uint32_t> own = OwnAddresses();
  App().options.IpAddr = 0;
  for (int hostNum : {0, 1, -1, 12}) {
    App().options.HostNum = hostNum;
    UpdateLocalAddress();
    const uint32_t expected = ChooseOwnAddress(own, hostNum);
    EXPECT_EQ(LocalAddress().value, expected) << hostNum;
    EXPECT_EQ(LocalAddress().text, expected ? DottedAddress(expected) : "?.?.?.?") << hostNum;
  }
}

TEST(LocalAddressDefault, UnknownUntilUpdated) {
  LocalAddressInfo info;
  EXPECT_EQ(info.text, "?.?.?.?");
  EXPECT_EQ(info.value, 0u);
}
