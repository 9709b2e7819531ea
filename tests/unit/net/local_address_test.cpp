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

TEST_F(LocalAddressTest, OwnNameWithTheIndexRules) {
  std::vector<uint32_t> own = OwnAddresses();
  if (own.empty()) GTEST_SKIP() << "this machine's own name does not resolve";
  App().options.IpAddr = 0;
  struct Row {
    int hostNum;
    size_t index;
  };
  const Row rows[] = {
      {0, 0},
      {-1, own.size() > 9 ? 9u : 0u},   // below 0 counts as 9, past the end as the first
      {12, 0},                          // above 9 counts as 0
      {1, own.size() > 1 ? 1u : 0u},
  };
  for (const Row& row : rows) {
    App().options.HostNum = row.hostNum;
    UpdateLocalAddress();
    EXPECT_EQ(LocalAddress().value, own[row.index]) << row.hostNum;
    EXPECT_EQ(LocalAddress().text, DottedAddress(own[row.index]));
  }
}

TEST(LocalAddressDefault, UnknownUntilUpdated) {
  LocalAddressInfo info;
  EXPECT_EQ(info.text, "?.?.?.?");
  EXPECT_EQ(info.value, 0u);
}
