/*
 * Gives the typed-line route what it needs without touching any window.
 * ProgramLineSettings::Current builds a fresh snapshot from the application record on every call,
 * using the colour kept by SetCustomColour and asking the anonymous callback each time.
 */
#include "ui/typed_line.h"

#include <utility>

#include "core/app_record.h"
#include "core/settings.h"

bool IsCommandLine(std::string_view line) { return !line.empty() && line.front() == '/'; }

uint32_t ReadCustomColour() { return static_cast<uint32_t>(ReadIniInt("ColorButtons", "Custom", 0)); }

ProgramLineSettings::ProgramLineSettings(uint32_t customColour, std::function<bool()> anonymous)
    : customColour_(customColour), anonymous_(std::move(anonymous)) {}

LineSettings ProgramLineSettings::Current() {
  const AppRecord& app = App();
  LineSettings settings;
  settings.style = static_cast<uint32_t>(app.options.Style.load());
  settings.customColour = customColour_;
  settings.preface = app.options.Preface != 0;
  settings.keepHistory = app.options.History != 0;
  settings.anonymous = anonymous_();
  settings.codePage = app.codePage;
  return settings;
}

std::string TextWithName(std::string_view text, std::string_view name) {
  std::string result(text);
  // Example: "hi" and "Bob" give "hi Bob", "hi " gives "hi Bob", and an empty text gives "Bob".
  if (!result.empty() && result.back() != ' ' && result.back() != '\t') result += ' ';
  result.append(name);
  return result;
}
