// Settings shared between the user-interface thread and the workers: copies
// taken under the lock, stores cut to the record's capacities, and no torn
// value while another thread rewrites them.
#include "core/shared_settings.h"

#include <atomic>
#include <thread>

#include "core/app_record.h"
#include "tests/support/app_fixture.h"

using SharedSettingsTest = AppTest;

TEST_F(SharedSettingsTest, StoresAreCutToTheRecordsCapacities) {
  SetChatName(std::string(40, 'n'));
  EXPECT_EQ(ChatName(), std::string(32, 'n'));
  SetCurrentRoom(std::string(70, 'r'));
  EXPECT_EQ(CurrentRoom(), std::string(64, 'r'));
}

TEST_F(SharedSettingsTest, StoredProxyCarriesItsRebuiltHeader) {
  ProxySettings proxy = ProxySnapshot();
  proxy.httpEnab = 3;
  proxy.httpHost = "proxy.example";
  proxy.httpUser = "user";
  proxy.httpPass = "pass";
  proxy.authHeader = "stale";
  StoreProxySettings(proxy);
  EXPECT_EQ(ProxySnapshot().authHeader, "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n");
  EXPECT_EQ(App().proxy.authHeader, "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n");
}

TEST_F(SharedSettingsTest, ReadersNeverSeeAHalfWrittenName) {
  const std::string a(32, 'a'), b(5, 'b');
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; i < 20000; ++i) SetChatName(i % 2 ? a : b);
    stop = true;
  });
  while (!stop) {
    std::string name = ChatName();
    ASSERT_TRUE(name == a || name == b || name == "Your_Name_Here") << name;
  }
  writer.join();
}
