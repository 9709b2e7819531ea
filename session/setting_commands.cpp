#include "session/setting_commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "protocol/requests.h"
#include "protocol/window_events.h"
#include "session/command_replies.h"
#include "session/program_graph.h"

namespace {

// A switch of [Options] with the on/off message; `setting` is what the
// window applies afterwards (none for a setting read where it is used).
struct OptionSwitch {
  const char* command;
  AtomicInt Options::*field;
  const char* key;
  std::optional<WindowSetting> setting;
};
const OptionSwitch kOptionSwitches[] = {
    {"history", &Options::History, "History", WindowSetting::History},
    {"reverse", &Options::Reverse, "Reverse", std::nullopt},
    {"top", &Options::TopMost, "TopMost", WindowSetting::TopMost},
    {"oldstyle", &Options::OldStyle, "OldStyle", std::nullopt},
    {"full", &Options::FullScreen, "FullScreen", WindowSetting::FullScreen},
    {"menu", &Options::TopMenu, "TopMenu", WindowSetting::TopMenu},
    {"scroll", &Options::Scroll, "Scroll", WindowSetting::Scroll},
    {"snappy", &Options::SnappyHelp, "SnappyHelp", std::nullopt},
    {"marquee", &Options::Marquee, "Marquee", WindowSetting::Layout},
};

void SaveOption(const char* key, AtomicInt& field, int32_t value) {
  field = value;
  WriteIniInt("Options", key, value);
}

// A number given with a command, kept between `low` and `high`.
int32_t Within(std::string_view text, int32_t low, int32_t high) {
  return std::clamp(DecimalArgument(text), low, high);
}

void RegisterSwitches(CommandTable& table, const CommandContext& c) {
  for (const OptionSwitch& s : kOptionSwitches) {
    table.Register(s.command, [&c, s](const CommandCall& call) {
      AtomicInt& field = App().options.*s.field;
      const bool on = SwitchState(call, field.load() != 0);
      SaveOption(s.key, field, on ? 1 : 0);
      if (s.setting) c.window.Apply(*s.setting);
      c.SystemLine(OnOffMessage(s.command, on));
      return true;
    });
  }
  table.Register("quiet", [&c](const CommandCall& call) {
    std::atomic<bool>& quiet = c.graph.modes.quiet;
    quiet = SwitchState(call, quiet.load());
    c.SystemLine(OnOffMessage("quiet", quiet.load()));
    return true;
  });
  table.Register("raw", [&c](const CommandCall& call) {
    const bool on = SwitchState(call, c.graph.modes.raw.load());
    c.graph.SetRawMode(on);
    c.window.Apply(WindowSetting::RawMode);
    c.SystemLine(OnOffMessage("raw", on));
    return true;
  });
  table.Register("richtext", [&c](const CommandCall& call) {
    SaveOption("RichText", App().options.RichText, call.on ? 1 : 0);
    c.SystemLine(OnOffMessage("richtext", call.on));
    return true;
  });
  table.Register("style", [&c](const CommandCall&) {
    AtomicInt& style = App().options.Style;
    SaveOption("Style", style, style.load() != 0 ? 0 : 255);
    c.SystemLine(OnOffMessage("style", style.load() != 0));
    return true;
  });
}

void RegisterNumbers(CommandTable& table, const CommandContext& c) {
  table.Register("depth", [&c](const CommandCall& call) {
    if (call.argument) SaveOption("Depth", App().options.Depth, Within(*call.argument, 0, 8));
    c.SystemLine(FormatString("*** Depth is: %d", App().options.Depth.load()));
    return true;
  });
  table.Register("delay", [&c](const CommandCall& call) {
    AtomicInt& delay = App().options.Delay;
    if (call.argument) SaveOption("Delay", delay, Within(*call.argument, 0, INT32_MAX));
    else c.SystemLine(UsageLine(call.word, "milliseconds"));
    c.SystemLine(FormatString("*** Multiline Delay is set to %ld %s.", static_cast<long>(delay.load()), "milliseconds"));
    return call.argument.has_value();
  });
  table.Register("linespace", [&c](const CommandCall& call) {
    AtomicInt& space = App().options.LineSpace;
    if (!call.on) SaveOption("LineSpace", space, 0);
    else if (call.argument) SaveOption("LineSpace", space, Within(*call.argument, 0, 16));
    c.window.Apply(WindowSetting::Layout);
    c.SystemLine(FormatString("*** LineSpace is: %d", space.load()));
    return true;
  });
  table.Register("ping", [&c](const CommandCall& call) {
    AtomicInt& minutes = App().options.PingMinutes;
    if (!call.on) {
      SaveOption("PingMinutes", minutes, 0);
      c.window.Apply(WindowSetting::PingTimer);
      c.SystemLine(kPingDisabled);
      return true;
    }
    if (!call.argument) {
      c.SystemLine(FormatString("*** Ping is currently set to %d Minutes.", minutes.load()));
      c.SystemLine(UsageLine(call.word, "minutes"));
      return false;
    }
    const int32_t n = DecimalArgument(*call.argument);
    SaveOption("PingMinutes", minutes, n > 0 ? n : kDefaultPingMinutes);
    c.SystemLine(FormatString("*** Will Ping every %ld minutes while connected.", static_cast<long>(minutes.load())));
    OnWindowConnection(c.graph.window, [](ChatConnection& connection) { PingServer(connection); });
    c.window.Apply(WindowSetting::PingTimer);
    return true;
  });
  table.Register("id", [&c](const CommandCall& call) {
    const int32_t id = !call.on ? 0 : call.argument ? DecimalArgument(*call.argument) : 1;
    SaveOption("ClientID", App().options.ClientID, id);
    c.graph.ChatNameChanged();  // the user list's client colours follow
    c.SystemLine(FormatString("Client ID set to %d", id));
    if (id != 0) c.SystemLine(kClientIdLegend);
    return true;
  });
}

void RegisterTexts(CommandTable& table, const CommandContext& c) {
  table.Register("automotd", [&c](const CommandCall& call) {
    const std::string_view word = call.on && call.argument ? call.argument->substr(0, kMotdKeyLimit) : "";
    App().motdKey = word;
    WriteIniString("Options", "MotdKey", std::string(word).c_str());
    c.SystemLine(word.empty() ? std::string(kMotdDisabled)
                              : "*** Message Of The Day triggers on word '" + std::string(word) + "'.");
    return true;
  });
  table.Register("useragent", [&c](const CommandCall& call) {
    std::string agent = AppRecord::kDefaultUserAgent;
    if (!call.on && call.argument) {
      c.SystemLine(RefusedArgumentLine(call.word, *call.argument));
      return false;
    }
    if (call.on) {
      if (!call.argument || call.argument->size() > kUserAgentLimit) {
        c.SystemLine(UsageLine(call.word, "text(max 128 chars) for HTTP header 'User-Agent: '"));
        return false;
      }
      agent = std::string(*call.argument);
    }
    App().userAgent = agent;
    WriteIniString("Options", "UserAgent", agent.c_str());
    c.SystemLine("*** User-Agent: " + agent);
    return true;
  });
}

}  // namespace

void RegisterSettingCommands(CommandTable& table, const CommandContext& context) {
  RegisterSwitches(table, context);
  RegisterNumbers(table, context);
  RegisterTexts(table, context);
}
