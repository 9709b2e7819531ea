/*
 * Registers the session commands that work on the server connection or the client's identity:
 * ping, roll, rumour, gossip, pkt, login, logout, id and useragent. Settings changes are stored in
 * the application record, written to the settings file and confirmed in the window. Connection
 * work runs as a lambda passed to RequestOnConnection, whose result decides the command's success.
 * Bad input prints the command's usage.
 */
#include "session/wire_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_record.h"
#include "core/ini_escape.h"
#include "core/minute_period.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/text_format.h"
#include "net/connection_slots.h"
#include "protocol/login.h"
#include "protocol/login_window.h"
#include "protocol/packet_builder.h"
#include "protocol/requests.h"
#include "session/command_replies.h"

namespace {

constexpr int kDefaultPingMinutes = 13;
constexpr size_t kMaxUserAgent = 128;
constexpr char kClientLegend[] =
    "Legend: Cyan=Corvelle,Purple=YChat,Blue=Cheeta,Pink=QtChat,Orange=LoopyChat,Red=YahooWebcam,Gray=Other,"
    "Yellow=Unspecified,White=Unknown";

// Connected means the window has a socket.
bool Connected(platform::Window window) { return WindowSocket(window) != platform::kNoSocket; }

bool Ping(const CommandCall& call, platform::Window window, const ChatCommandWindow& commandWindow) {
  AtomicInt& minutes = App().options.PingMinutes;
  if (!call.on) {
    minutes = 0;
    WriteIniInt("Options", "PingMinutes", 0);
    commandWindow.setPingTimer(0);
    CommandReply(window, "*** Ping timer disabled.");
    return true;
  }
  // With no number given, the current period is shown along with the usage.
  const std::optional<int32_t> asked = call.argument ? DecimalArgument(*call.argument) : std::nullopt;
  if (!asked) {
    CommandReply(window, FormatString("*** Ping is currently set to %d Minutes.", minutes.load()));
    return CommandUsage(window, call.word, "minutes");
  }
  // Zero or less means 13 minutes. The period is converted to milliseconds and back, so the saved
  // value is whatever minutes MinutePeriodMs actually yields.
  const int period = static_cast<int>(MinutePeriodMs(*asked <= 0 ? kDefaultPingMinutes : *asked) / 60000u);
  minutes = period;
  WriteIniInt("Options", "PingMinutes", period);
  CommandReply(window, FormatString("*** Will Ping every %ld minutes while connected.", static_cast<long>(period)));
  commandWindow.setPingTimer(MinutePeriodMs(period));
  // Pings at once when connected, rather than waiting a full period.
  if (Connected(window)) RequestOnConnection(window, PingServer);
  return true;
}

bool Gossip(const CommandCall& call, platform::Window window, SessionModes& modes) {
  // The bare command toggles, the "no" form turns off, and a number turns on when non-zero. A
  // non-numeric argument counts as 0, so "/gossip x" turns it off.
  bool on = !modes.rumor.load();
  if (!call.on) on = false;
  else if (call.argument) on = DecimalArgument(*call.argument).value_or(0) != 0;
  modes.rumor = on;
  CommandReply(window, OnOffMessage("gossip", on));
  return true;
}

bool Login(platform::Window window) {
  if (LoginRunning()) {
    CommandReply(window, "*** Previous login is still active.");
    return false;
  }
  // An empty room defaults to "Chat Central".
  if (CurrentRoom().empty()) SetCurrentRoom("Chat Central");
  CommandReply(window, FormatString("Logging %s into Yahoo room %s", ChatName().c_str(), CurrentRoom().c_str()));
  return StartLogin(LoginRequestFromSettings(window));
}

bool Logout(platform::Window window) {
  if (!Connected(window)) {
    CommandReply(window, kNotConnectedText);
    return false;
  }
  // A non-zero result from RequestOnConnection counts as success.
  return RequestOnConnection(window, [](ChatConnection& c) { return StopChatting(c, ChatName()); }) != 0;
}

bool ClientId(const CommandCall& call, platform::Window window, ChatRoomModel& model) {
  // The bare command sets 1 and the "no" form 0; a non-numeric argument gives 0.
  int id = 1;
  if (!call.on) id = 0;
  else if (call.argument) id = DecimalArgument(*call.argument).value_or(0);
  App().options.ClientID = id;
  WriteIniInt("Options", "ClientID", id);
  CommandReply(window, FormatString("Client ID set to %d", id));
  if (id) CommandReply(window, kClientLegend);
  // Updates the user list's options so the client bars follow the new setting.
  UserListOptions options = model.users.Options();
  options.clientId = id != 0;
  model.users.SetOptions(options);
  return true;
}

bool UserAgent(const CommandCall& call, platform::Window window) {
  AppRecord& app = App();
  if (!call.on) {
    if (call.argument) return RefuseArgument(window, call.word, *call.argument);
    // The "no" form restores the default and refuses an argument.
    app.userAgent = std::string_view(AppRecord::kDefaultUserAgent);
  } else {
    const std::string_view text = call.argument.value_or("");
    // Characters below 32, such as tab, CR and LF, are refused, as are empty texts and texts over
    // 128 characters.
    const bool control = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (text.empty() || text.size() > kMaxUserAgent || control)
      return CommandUsage(window, call.word, "text(max 128 chars) for HTTP header 'User-Agent: '");
    app.userAgent = text;
  }
  // The confirmation shows the value read back from the record.
  const std::string agent = app.userAgent.str();
  WriteIniString("Options", "UserAgent", agent.c_str());
  CommandReply(window, "*** User-Agent: " + agent);
  return true;
}

// "/pkt hex-code text": the code in hexadecimal (at most 16 bits, "0x" allowed)
// and, after one blank, the payload with its backslash escapes decoded.
struct RawPacket {
  uint16_t code = 0;
  std::string payload;
};

std::optional<RawPacket> ParseRawPacket(std::string_view argument) {
  // A blank and at least one character after it are required.
  const size_t blank = argument.find(' ');
  if (blank == std::string_view::npos || blank + 1 == argument.size()) return std::nullopt;
  std::string_view hex = argument.substr(0, blank);
  if (hex.starts_with("0x") || hex.starts_with("0X")) hex.remove_prefix(2);
  // At most four hex digits, so "0x1F hello" gives code 31, while "12345 x" is refused.
  if (hex.empty() || hex.size() > 4) return std::nullopt;
  RawPacket packet;
  for (char c : hex) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    packet.code = static_cast<uint16_t>(packet.code << 4 | digit);
  }
  // The payload is everything after the first blank, further blanks included, unescaped up to the
  // packet builder's capacity.
  packet.payload = UnescapeIniValue(argument.substr(blank + 1), PacketBuilder::kCapacity);
  return packet;
}

bool Pkt(const CommandCall& call, platform::Window window) {
  const std::optional<RawPacket> packet = call.argument ? ParseRawPacket(*call.argument) : std::nullopt;
  if (!packet) return CommandUsage(window, call.word, "hex-code text");
  // The packet counts as sent only when the result is positive.
  return RequestOnConnection(window, [&](ChatConnection& c) { return SendRawPacket(c, packet->code, packet->payload); }) > 0;
}

}  // namespace

void RegisterWireCommands(CommandTable& table, platform::Window window, SessionModes& modes,
                          const ChatCommandWindow& commandWindow) {
  RequireCommandWindow(commandWindow);
  // The window and command window are copied into the lambda, but `modes` below is kept by
  // reference and must outlive the table.
  table.Register("ping", [window, commandWindow](const CommandCall& call) { return Ping(call, window, commandWindow); });
  table.Register("roll", [window](const CommandCall& call) {
    // Without an argument, the dice text is "1".
    const std::string dice(call.argument.value_or("1"));
    return RequestOnConnection(window, [&](ChatConnection& c) { return RollDice(c, dice); }) != 0;
  });
  table.Register("rumour", [window, &modes](const CommandCall& call) {
    // The "no" form acts as /nogossip. With text, rumour mode is turned on and the text sent.
    if (!call.on) return Gossip(call, window, modes);
    if (!call.argument) return CommandUsage(window, call.word, "text");
    modes.rumor = true;
    const std::string text(*call.argument);
    return RequestOnConnection(window, [&](ChatConnection& c) { return SendRumor(c, text); }) != 0;
  });
  table.Register("gossip", [window, &modes](const CommandCall& call) { return Gossip(call, window, modes); });
  table.Register("pkt", [window](const CommandCall& call) { return Pkt(call, window); });
  // Login and logout ignore any argument.
  table.Register("login", [window](const CommandCall&) { return Login(window); });
  table.Register("logout", [window](const CommandCall&) { return Logout(window); });
}

void RegisterClientCommands(CommandTable& table, platform::Window window, ChatRoomModel& model) {
  table.Register("id", [window, &model](const CommandCall& call) { return ClientId(call, window, model); });
  table.Register("useragent", [window](const CommandCall& call) { return UserAgent(call, window); });
}
