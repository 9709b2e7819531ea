/*
 * Registers /zoom and /wrap. Each updates the in-memory setting, writes it to the settings file,
 * asks the window to apply it and prints a confirmation.
 */
#include "session/window_commands.h"

#include <algorithm>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "session/command_replies.h"

namespace {

bool Zoom(const CommandCall& call, const CommandContext& c) {
  // The normal size, used for the bare command and for the "no" form.
  int32_t zoom = kZoomDenominator;
  if (call.on && call.argument) {
    const std::optional<int32_t> given = DecimalArgument(*call.argument);
    if (!given) {
      c.SystemLine(UsageLine(call.word, "[2..4096] (64 is the normal size)"));
      return false;
    }
    // Out-of-range values are clamped, not refused. For example, 5000 becomes kZoomMax.
    zoom = std::clamp(*given, kZoomMin, kZoomMax);
  }
  App().options.Zoom = zoom;
  WriteIniInt("Options", "Zoom", zoom);
  c.window.Apply(WindowSetting::Zoom);
  c.SystemLine(FormatString("*** Zoom is: %d/64", zoom));
  return true;
}

bool Wrap(const CommandCall& call, const CommandContext& c) {
  // Works on a copy of the current scheme and installs it whole.
  StyleScheme styles = *CurrentStyles();
  const bool on = SwitchState(call, styles.textWrap != 0);
  styles.textWrap = on ? 1 : 0;
  const int scheme = styles.scheme;
  SetCurrentStyles(std::move(styles));
  // Saved under the scheme's own section; scheme 2 writes [Font2].
  WriteIniInt(FormatString("Font%u", static_cast<unsigned>(scheme)).c_str(), "TextWrap", on ? 1 : 0);
  c.window.Apply(WindowSetting::TextWrap);
  c.SystemLine(OnOffMessage("wrap", on));
  return true;
}

}  // namespace

void RegisterWindowCommands(CommandTable& table, const CommandContext& context) {
  // The handlers keep `context` by reference, so it must outlive the table.
  table.Register("zoom", [&context](const CommandCall& call) { return Zoom(call, context); });
  table.Register("wrap", [&context](const CommandCall& call) { return Wrap(call, context); });
}
