// Service hosts given by a setting: "host" or "host:port", and the Host line.
#include <gtest/gtest.h>

#include "core/service_hosts.h"
#include "core/settings.h"
#include "tests/support/app_fixture.h"

namespace {

// Each row checks three things. It parses the text with a default port, builds the Host value
// (which omits the port only when it is 80), and checks that parsing that value with the
// one-argument form gives back the same host.
TEST(ServiceHosts, SplitsHostAndPort) {
  const struct {
    const char* text;
    int defaultPort;
    ServiceHost host;
    const char* header;
  } rows[] = {
      {"chat.yahoo.com", 80, {"chat.yahoo.com", 80}, "chat.yahoo.com"},
      {"127.0.0.1:8080", 80, {"127.0.0.1", 8080}, "127.0.0.1:8080"},
      {"127.0.0.1:80", 80, {"127.0.0.1", 80}, "127.0.0.1"},
      {"host:", 80, {"host", 80}, "host"},
      {"host", 5050, {"host", 5050}, "host:5050"},
      {"host:0", 80, {"host", 0}, "host:0"},
      {"host:65536", 80, {"host", 0}, "host:0"},
      {"host:99999999999999999999", 80, {"host", 0}, "host:0"},
      {"host:8o", 80, {"host", 0}, "host:0"},
      {"host:-1", 80, {"host", 0}, "host:0"},
      {"", 80, {"", 80}, ""},
      {"a:b:80", 80, {"a:b", 80}, "a:b:80"},  // the Host line's value reads back as the same host
      {"a:b", 80, {"a", 0}, "a:0"},
  };
  // The text is split at the last colon. A port that is 0, above 65535, signed or not all digits
  // becomes 0. An empty port after the colon takes the default, and so does a missing one.
  for (const auto& row : rows) {
    ServiceHost host = ParseServiceHost(row.text, row.defaultPort);
    EXPECT_EQ(host, row.host) << row.text;
    EXPECT_EQ(HostHeaderValue(host), row.header) << row.text;
    EXPECT_EQ(ParseServiceHost(HostHeaderValue(host)), host) << row.text;
  }
}

// Runs on AppTest so that a settings file exists for ConfiguredServiceHost to read.
class ConfiguredHosts : public AppTest {};

// With no setting the built-in host uses port 80; a "host:port" setting replaces both parts.
TEST_F(ConfiguredHosts, ASettingReplacesTheBuiltInHost) {
  EXPECT_EQ(ConfiguredServiceHost(service::kBuddyServerKey, service::kDefaultBuddyServer),
            (ServiceHost{service::kDefaultBuddyServer, 80}));
  WriteIniString("Options", service::kBuddyServerKey, "127.0.0.1:4711");
  EXPECT_EQ(ConfiguredServiceHost(service::kBuddyServerKey, service::kDefaultBuddyServer),
            (ServiceHost{"127.0.0.1", 4711}));
}

}  // namespace
