/*
 * Erases the settings file and its companion files section by section after asking the user, then
 * reports which way it went.
 */
#include "core/privacy_erase.h"

#include "core/settings.h"
#include "platform/ask.h"

namespace {
constexpr const char kTitle[] = "ERASE ALL CORVELLE PERSONAL INFORMATION";

void EraseSections(const IniFile& file) {
  // Deletes every section the file lists, one call per section.
  for (const std::string& section : file.SectionNames()) file.DeleteSection(section.c_str());
}
}  // namespace

void EraseAllSettings() {
  EraseSections(MainIni());
  // The companion files are found by their suffixes buddy, button and Ignore.
  for (const char* suffix : {"buddy", "button", "Ignore"}) EraseSections(IniFile(CompanionIniPath(suffix)));
}

void RunPrivacyErase(bool chosen) {
  if (!chosen) return;
  platform::Answer answer = platform::Ask(
      "When you started Corvelle you checkmarked the option\nto erase all personal information when Corvelle "
      "exits.\n\nDo you want to erase all of your Corvelle personal information now?",
      kTitle, platform::kAskYesNo | platform::kAskIconWarning);
  // Any answer but Yes keeps the settings.
  if (answer == platform::Answer::Yes) {
    EraseAllSettings();
    platform::Ask("Your Corvelle personal information has been erased.", kTitle, platform::kAskOk | platform::kAskIconInfo);
  } else {
    platform::Ask("Your custom settings are intact and have not been removed.", kTitle,
                  platform::kAskOk | platform::kAskIconInfo);
  }
}
