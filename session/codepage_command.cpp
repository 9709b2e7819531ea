/*
 * Implements /codepage and /nocodepage, and names code pages from the program's own table.
 * CodePage picks the page, refuses one the platform does not know, and hands it to UseCodePage.
 * UseCodePage updates the live options, the program's active page and the blend rules, then saves
 * both [Options] values. CodePageName and CodePageList turn page numbers into the text of the
 * replies.
 */
#include "session/codepage_command.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "platform/codepage.h"
#include "session/command_replies.h"

namespace {

struct NamedCodePage {
  unsigned page;
  const char* name;
};

// The pages the program knows by name: the Windows and DOS pages of the
// languages chat users write in, the ISO pages and UTF-8.
constexpr NamedCodePage kCodePageNames[] = {
    {437, "OEM United States"},      {850, "OEM Multilingual Latin 1"}, {866, "OEM Russian"},
    {874, "Thai"},                   {932, "Japanese Shift-JIS"},       {936, "Simplified Chinese GBK"},
    {949, "Korean"},                 {950, "Traditional Chinese Big5"}, {1250, "Central European"},
    {1251, "Cyrillic"},              {1252, "Western European"},        {1253, "Greek"},
    {1254, "Turkish"},               {1255, "Hebrew"},                  {1256, "Arabic"},
    {1257, "Baltic"},                {1258, "Vietnamese"},              {20866, "Cyrillic KOI8-R"},
    {21866, "Cyrillic KOI8-U"},      {28591, "ISO 8859-1 Latin 1"},     {28592, "ISO 8859-2 Central European"},
    {28595, "ISO 8859-5 Cyrillic"},  {28597, "ISO 8859-7 Greek"},       {28599, "ISO 8859-9 Turkish"},
    {28605, "ISO 8859-15 Latin 9"},  {65001, "UTF-8"},
};

// The pages come out in the table's order, which is the order the refusal lists them in.
std::vector<unsigned> SupportedCodePages() {
  std::vector<unsigned> pages;
  for (const NamedCodePage& named : kCodePageNames) pages.push_back(named.page);
  return pages;
}

// When translation is off, the active page falls back to the system ANSI page, but the given page
// is still stored and saved; CodePage passes 0 in that case.
void UseCodePage(bool on, unsigned page, UserBlend& blend) {
  AppRecord& app = App();
  app.options.UseCodePage = on ? 1 : 0;
  app.options.CodePage = static_cast<int32_t>(page);
  app.codePage = on ? page : platform::AnsiCodePage();
  blend.SetRules({true, true, on});
  WriteIniInt("Options", "UseCodePage", on ? 1 : 0);
  WriteIniInt("Options", "CodePage", static_cast<int32_t>(page));
}

bool CodePage(const CommandCall& call, platform::Window window, UserBlend& blend) {
  // Reported as "was 0" while translation is off.
  const unsigned was = App().options.UseCodePage ? static_cast<unsigned>(App().options.CodePage.load()) : 0;
  unsigned page = 0;
  if (call.on) {
    const std::optional<int32_t> asked = call.argument ? DecimalArgument(*call.argument) : std::nullopt;
    // A missing argument, one that is not decimal, or one of 0 or below selects the ANSI page.
    // "/codepage 1251" asks for 1251, while "/codepage -5" gets the ANSI page.
    page = asked && *asked > 0 ? static_cast<unsigned>(*asked) : platform::AnsiCodePage();
    // On refusal, nothing is changed or saved, and both lists are shown.
    if (!platform::IsKnownCodePage(page)) {
      CommandReply(window, FormatString("*** codepage: %u is not one of the INSTALLED codepages: ", page) +
                               CodePageList(platform::InstalledCodePages()));
      CommandReply(window, FormatString("*** codepage: %u is not one of the SUPPORTED codepages: ", page) +
                               CodePageList(SupportedCodePages()));
      return false;
    }
  }
  UseCodePage(call.on, page, blend);
  // Switching from 1252 to 1251 replies "*** codepage: 1251 (was 1252)"; /nocodepage reports 0 as
  // the new page.
  CommandReply(window,
               FormatString("*** codepage: %u (was %u) (use  /nocodepage  to disable codepage translation)", page, was));
  return true;
}

}  // namespace

const char* CodePageName(unsigned codePage) {
  // A linear search of the table; a page that is installed but not in the table is named
  // "unknown".
  for (const NamedCodePage& named : kCodePageNames)
    if (named.page == codePage) return named.name;
  return "unknown";
}

std::string CodePageList(const std::vector<unsigned>& pages) {
  std::string list;
  // Every entry ends with ", ", the last one included: {1251} gives "[1251] Cyrillic, ".
  for (unsigned page : pages) list += FormatString("[%d] %s, ", static_cast<int>(page), CodePageName(page));
  return list;
}

void RegisterCodePageCommand(CommandTable& table, platform::Window window, UserBlend& blend) {
  // The window is captured by value and the blend by reference, so the blend must outlive the
  // table's use of the command.
  table.Register("codepage", [window, &blend](const CommandCall& call) { return CodePage(call, window, blend); });
}
