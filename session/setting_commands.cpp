/*
 * Registers the input-line commands that switch or set program settings. Each handler changes the
 * value in memory and, for a file setting, writes it to [Options] through SaveOption. Where the
 * window shows the setting, the handler asks the window to apply it. It then reports the new state
 * as a system line. The plain switches are driven by the kOptionSwitches table, and the other
 * commands have their own handlers.
 */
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
  // Pointer to the Options member the switch toggles; it is resolved against App().options each
  // time the command runs.
  AtomicInt Options::*field;
  const char* key;
  // Empty for settings that are read where they are used, so no window update is needed.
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

// Sets the in-memory value first, then writes the same number to [Options] under `key`.
void SaveOption(const char* key, AtomicInt& field, int32_t value) {
  field = value;
  WriteIniInt("Options", key, value);
}

// A number given with a command, kept between `low` and `high`.
int32_t Within(std::string_view text, int32_t low, int32_t high) {
  // When DecimalArgument yields nothing, 0 is used before clamping. For example, depth 12 becomes
  // 8 and depth -3 becomes 0.
  return std::clamp(DecimalArgument(text).value_or(0), low, high);
}

void RegisterSwitches(CommandTable& table, const CommandContext& c) {
  for (const OptionSwitch& s : kOptionSwitches) {
    // `s` is captured by value because the loop variable ends with the loop. `c` is captured by
    // reference, so the context must outlive every use of the table's handlers.
    table.Register(s.command, [&c, s](const CommandCall& call) {
      AtomicInt& field = App().options.*s.field;
      // The switch's current state is passed to SwitchState, which derives the new state from the
      // call.
      const bool on = SwitchState(call, field.load() != 0);
      SaveOption(s.key, field, on ? 1 : 0);
      if (s.setting) c.window.Apply(*s.setting);
      c.SystemLine(OnOffMessage(s.command, on));
      return true;
    });
  }
  table.Register("quiet", [&c](const CommandCall& call) {
    std::atomic<bool>& quiet = c.graph.modes.quiet;
    // Quiet is a session mode, not a file setting: it is kept only in the shared atomic and never
    // written to the file.
    quiet = SwitchState(call, quiet.load());
    c.SystemLine(OnOffMessage("quiet", quiet.load()));
    return true;
  });
  table.Register("raw", [&c](const CommandCall& call) {
    const bool on = SwitchState(call, c.graph.modes.raw.load());
    // Raw goes through the graph's SetRawMode rather than a direct store, and the window then
    // applies RawMode. Nothing is written to the file.
    c.graph.SetRawMode(on);
    c.window.Apply(WindowSetting::RawMode);
    c.SystemLine(OnOffMessage("raw", on));
    return true;
  });
  table.Register("richtext", [&c](const CommandCall& call) {
    // Any argument is ignored: only the command's on/off form sets RichText, so /norichtext turns
    // it off.
    SaveOption("RichText", App().options.RichText, call.on ? 1 : 0);
    c.SystemLine(OnOffMessage("richtext", call.on));
    return true;
  });
  table.Register("style", [&c](const CommandCall&) {
    AtomicInt& style = App().options.Style;
    // Toggles whatever the call says: any non-zero Style becomes 0, and 0 becomes 255.
    SaveOption("Style", style, style.load() != 0 ? 0 : 255);
    c.SystemLine(OnOffMessage("style", style.load() != 0));
    return true;
  });
}

void RegisterNumbers(CommandTable& table, const CommandContext& c) {
  table.Register("depth", [&c](const CommandCall& call) {
    // Without an argument, depth only reports the current value. With one, it saves the value held
    // in 0..8.
    if (call.argument) SaveOption("Depth", App().options.Depth, Within(*call.argument, 0, 8));
    c.SystemLine(FormatString("*** Depth is: %d", App().options.Depth.load()));
    return true;
  });
  table.Register("delay", [&c](const CommandCall& call) {
    AtomicInt& delay = App().options.Delay;
    // Delay is bounded only below, at 0. Without an argument the usage line is shown, and the
    // current value is reported either way.
    if (call.argument) SaveOption("Delay", delay, Within(*call.argument, 0, INT32_MAX));
    else c.SystemLine(UsageLine(call.word, "milliseconds"));
    c.SystemLine(FormatString("*** Multiline Delay is set to %ld %s.", static_cast<long>(delay.load()), "milliseconds"));
    // This is the only handler here that can return false, which it does when no argument was
    // given.
    return call.argument.has_value();
  });
  table.Register("linespace", [&c](const CommandCall& call) {
    AtomicInt& space = App().options.LineSpace;
    // The off form resets LineSpace to 0 whatever the argument. The on form without an argument
    // keeps the value, but the layout is still re-applied and the value reported.
    if (!call.on) SaveOption("LineSpace", space, 0);
    else if (call.argument) SaveOption("LineSpace", space, Within(*call.argument, 0, 16));
    c.window.Apply(WindowSetting::Layout);
    c.SystemLine(FormatString("*** LineSpace is: %d", space.load()));
    return true;
  });
}

void RegisterTexts(CommandTable& table, const CommandContext& c) {
  table.Register("automotd", [&c](const CommandCall& call) {
    // The key word comes only from the on form with an argument, cut to kMotdKeyLimit characters.
    // Otherwise it is empty, which disables the trigger; for example, /noautomotd with a word
    // still clears it.
    const std::string_view word = call.on && call.argument ? call.argument->substr(0, kMotdKeyLimit) : "";
    App().motdKey = word;
    // The std::string copy gives the writer a terminated string, since `word` is a view.
    WriteIniString("Options", "MotdKey", std::string(word).c_str());
    c.SystemLine(word.empty() ? std::string(kMotdDisabled)
                              : "*** Message Of The Day triggers on word '" + std::string(word) + "'.");
    return true;
  });
}

}  // namespace

void RegisterSettingCommands(CommandTable& table, const CommandContext& context) {
  RegisterSwitches(table, context);
  RegisterNumbers(table, context);
  RegisterTexts(table, context);
}
