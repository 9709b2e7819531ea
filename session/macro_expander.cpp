/*
 * Expands a line before it is sent. Personality entries are applied once, then passes run over the
 * replacement list's entries and a table of variables, and finally the host patterns. Variables
 * builds that table anew for each expansion: most values are computed once when it is built, while
 * %ASK%, %HOST%, the name lists and the counts ask the sources at each occurrence. ExpandMacros
 * edits a copy and writes it back only on success, so a cancelled question, an overflow or a
 * result that does not fit leaves the caller's text as it was. ConfirmRevealAddress keeps one
 * process-wide remembered answer, which ForgetAddressAnswer clears.
 */
#include "session/macro_expander.h"

#include <array>
#include <atomic>
#include <cstdio>

#include "core/app_record.h"
#include "core/clock_text.h"
#include "net/addresses.h"
#include "platform/ask.h"
#include "platform/clock.h"
#include "session/host_patterns.h"
#include "session/macro_pattern.h"
#include "session/markup_escapes.h"

namespace {

// NameList cuts each name to this many bytes before measuring it.
constexpr size_t kMaxListedName = 64;
// Bytes that NameList keeps free in `room` when deciding whether one more name still fits.
constexpr size_t kNameListSpare = 5;

std::string OrDefault(std::string value, std::string_view fallback) {
  return value.empty() ? std::string(fallback) : value;
}

std::string DateText(const platform::CalendarTime& t) {
  static constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
  static constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
  char text[64];
  // Weekday is taken modulo 7, and (month + 11) % 12 turns month 1 into index 0, so month 3 gives
  // 14 % 12 = 2, "March".
  std::snprintf(text, sizeof text, "%s, %s %u", kDays[size_t(t.weekday) % 7], kMonths[size_t(t.month + 11) % 12],
                unsigned(t.day));
  return text;
}

std::string TimeText(const platform::CalendarTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(t.hour), unsigned(t.minute), unsigned(t.second));
  return text;
}

std::string TwelveHourText(const platform::CalendarTime& t) {
  char text[32];
  // Hours above 12 lose 12 and hours from 12 on are PM, so 15:07 gives "3:07 PM" and 12:30 gives
  // "12:30 PM".
  std::snprintf(text, sizeof text, "%d:%02d %s", t.hour > 12 ? t.hour - 12 : t.hour, t.minute,
                t.hour < 12 ? "AM" : "PM");
  return text;
}

// "a, b and c" of the names, "you" when there are none; a name is added only
// while the list stays `room` - 5 bytes long or shorter.
std::string NameList(const std::vector<std::string>& names, size_t room) {
  std::vector<std::string_view> kept;
  size_t length = 0;
  for (const std::string& name : names) {
    std::string_view cut = std::string_view(name).substr(0, kMaxListedName);
    // Every separator is counted as 5 bytes, the length of " and ", even where ", " is written.
    // For room 20 with "alice" and "bob": alice costs 5 (5 + 5 <= 20), bob costs 3 + 5 (5 + 8 + 5
    // = 18 <= 20), giving "alice and bob".
    size_t added = cut.size() + (kept.empty() ? 0 : 5);
    if (length + added + kNameListSpare > room) break;
    kept.push_back(cut);
    length += added;
  }
  // No names, or a first name that does not fit, gives "you".
  if (kept.empty()) return "you";
  std::string list(kept[0]);
  // Only the last name is joined with " and "; the others get ", ".
  for (size_t i = 1; i < kept.size(); ++i) list.append(i + 1 == kept.size() ? " and " : ", ").append(kept[i]);
  return list;
}

std::vector<std::string> RoomNames(const MacroSources& sources, bool friendsOnly) {
  std::string self = sources.ChatName();
  std::vector<std::string> names;
  for (const MacroRoomUser& user : sources.RoomUsers()) {
    // Struck-out users and the user's own chat name are left out, and so are non-friends for
    // %BUDS%.
    if (user.struckOut || user.name == self || (friendsOnly && !user.isFriend)) continue;
    names.push_back(user.name);
  }
  return names;
}

// A pattern and how its value is found: fixed for the whole expansion, or
// asked at each occurrence.
struct Variable {
  std::string_view pattern;
  PatternValue value;
};

// The variables in the order every pass applies them.
std::vector<Variable> Variables(MacroSources& sources, size_t capacity) {
  platform::CalendarTime local = platform::LocalNow(), utc = platform::UtcNow();
  // fixed wraps a value computed now, so %TIME% or %ROOM% reads the same at every occurrence in
  // the line; count asks for its number at each occurrence.
  auto fixed = [](std::string value) -> PatternValue {
    return [value = std::move(value)]() -> std::optional<std::string> { return value; };
  };
  auto count = [](auto get) -> PatternValue {
    return [get]() -> std::optional<std::string> { return std::to_string(get()); };
  };
  // The server address is read once and shared by %HTTP% and %WEBCAM%.
  std::string server = sources.ServerAddress();
  return {
      {"<big>", fixed(std::string(kEscBig))},
      {"</big>", fixed(std::string(kEscBigOff))},
      {"<sup>", fixed(std::string(kEscSuperscript))},
      {"</sup>", fixed(std::string(kEscSuperscriptOff))},
      {"%CRVL%", fixed(std::string(kProductHomePage))},
      {"%ROOM%", fixed(OrDefault(sources.Room(), "the room"))},
      {"%DEST%", fixed(OrDefault(sources.NextRoom(), "the room"))},
      {"%PREV%", fixed(OrDefault(sources.PreviousRoom(), "the room"))},
      {"%NAME%", fixed(sources.ChatName())},
      {"%WHOM%", fixed(sources.Followed())},
      {"%USER%", fixed(OrDefault(sources.SelectedUser().substr(0, 32), "everyone"))},
      {"%BEAT%", fixed(BeatText(InternetBeat(utc)))},
      {"%DATE%", fixed(DateText(local))},
      {"%TIME%", fixed(TimeText(local))},
      {"%time%", fixed(TwelveHourText(local))},
      {"%PUSH%", fixed(std::string(kEscPush))},
      {"%POP%", fixed(std::string(kEscPop))},
      {"%VER%", fixed(std::to_string(kBuildNumber))},
      {"%IDAY%", fixed(sources.LastIgnoreDays())},
      {"%IUSR%", fixed(sources.LastIgnoredUser())},
      {"%ICNT%", count([&sources] { return sources.IgnoreCount(); })},
      {"%ASK%", [&sources] { return sources.AskText(); }},
      {"%HOST%",
       [&sources]() -> std::optional<std::string> {
         // RevealAddress is asked at each %HOST% occurrence; a refusal inserts the fixed text
         // rather than cancelling.
         return sources.RevealAddress() ? sources.AddressText() : "(ipaddress is off)";
       }},
      {"%HTTP%", fixed(server.empty() ? "(server is off)" : "http://" + server + "/")},
      {"%WEBCAM%", fixed(server.empty() ? "(webcam is off)" : "http://" + server + "/mywebcam.html")},
      {"%RCNT%", count([&sources] { return sources.RoomUsers().size(); })},
      {"%BUDS%", [&sources, capacity]() -> std::optional<std::string> {
         // The name lists are measured against the line's capacity, so a list plus the 5 spare
         // bytes never exceeds it.
         return NameList(RoomNames(sources, true), capacity);
       }},
      {"%LIST%", [&sources, capacity]() -> std::optional<std::string> {
         return NameList(RoomNames(sources, false), capacity);
       }},
      {"%LUSR%", [&sources, capacity]() -> std::optional<std::string> {
         std::vector<std::string> names;
         // Names are moved out of the returned copy, and the user's own name is dropped; %LCNT%
         // counts the same list without dropping it.
         for (std::string& name : sources.IgnoredInRoom()) {
           if (name != sources.ChatName()) names.push_back(std::move(name));
         }
         return NameList(names, capacity);
       }},
      {"%LCNT%", count([&sources] { return sources.IgnoredInRoom().size(); })},
  };
}

// One entry of the list or the personality as a pattern step.
PatternStep ApplyEntry(std::string& text, const Replacement& entry, bool ignoreCase, size_t limit) {
  // A value that starts with kWholeWordMark matches only as a whole word, and the mark itself is
  // not inserted.
  bool wholeWord = !entry.value.empty() && entry.value[0] == kWholeWordMark;
  std::string_view value = std::string_view(entry.value).substr(wholeWord ? 1 : 0);
  return ReplacePattern(text, entry.name, value, {ignoreCase, wholeWord}, limit);
}

// Atomic because ConfirmRevealAddress may run on whichever thread expands a line.
std::atomic<int> rememberedAnswer{-1};  // -1: not asked yet, else 0/1

}  // namespace

std::optional<std::string> DottedHost(std::string_view host) {
  // Parsing and reprinting gives the address back in dotted form, or nothing when it is not one.
  auto address = ParseDottedAddress(host);
  if (!address) return std::nullopt;
  return DottedAddress(*address);
}

bool ConfirmRevealAddress(bool remember) {
  int known = rememberedAnswer.load();
  // A remembered answer is used only when the caller asks to remember. Without `remember` the
  // question is asked and its answer is not stored, while an earlier remembered answer stays.
  if (remember && known >= 0) return known == 1;
  bool yes = platform::Ask(std::string(kAddressWarning), std::string(kAddressWarningTitle),
                           platform::kAskYesNo | platform::kAskIconWarning) == platform::Answer::Yes;
  if (remember) rememberedAnswer = yes ? 1 : 0;
  return yes;
}

void ForgetAddressAnswer() { rememberedAnswer = -1; }

bool ExpandMacros(std::string& text, size_t capacity, bool useUserEntries, const ReplacementList& list,
                  MacroSources& sources) {
  // Texts of four times the capacity or more are refused outright. No intermediate text may reach
  // twice the capacity, so a replacement may briefly lengthen the line before later steps shorten
  // it.
  if (text.size() >= 4 * capacity) return false;
  const size_t limit = 2 * capacity;
  std::string work = text;
  bool overflow = false;
  // account makes overflow sticky and records whether anything changed; its result tells a loop
  // whether it may go on.
  auto account = [&](PatternStep step, bool& replaced) {
    if (step == PatternStep::Cancelled) return false;
    overflow = overflow || step == PatternStep::Overflow;
    replaced = replaced || step == PatternStep::Replaced;
    return !overflow;
  };

  const std::vector<Variable> variables = Variables(sources, capacity);
  // The personality's replacements are matched ignoring case and run once, so their changes do not
  // count toward another pass.
  bool unused = false;
  if (useUserEntries) {
    for (const Replacement& entry : sources.PersonalityEntries()) {
      PatternStep step = ApplyEntry(work, entry, true, limit);
      if (step == PatternStep::Cancelled) return false;
      if (!account(step, unused)) break;
    }
  }

  std::vector<Replacement> entries = list.Entries();
  // Without user entries only the write-protected entries, the installed tags, are kept.
  if (!useUserEntries) std::erase_if(entries, [](const Replacement& e) {
    return ProtectionOf(e.name) != Protection::WriteProtected;
  });
  // A pass applies every entry, then every variable, and passes repeat while anything changed, so
  // a value that contains another pattern is expanded on a later pass or, for a variable, in the
  // same one.
  for (int pass = 0; pass < kMacroPassLimit && !overflow; ++pass) {
    bool replaced = false;
    for (const Replacement& entry : entries) {
      PatternStep step = ApplyEntry(work, entry, false, limit);
      if (step == PatternStep::Cancelled) return false;
      if (!account(step, replaced)) break;
    }
    for (size_t v = 0; v < variables.size() && !overflow; ++v) {
      PatternStep step = ReplacePattern(work, variables[v].pattern, variables[v].value, {}, limit);
      if (step == PatternStep::Cancelled) return false;
      // The result is ignored here because the loop condition itself checks overflow.
      account(step, replaced);
    }
    if (!replaced) break;
    // Something still changed on the last pass: the loop notice is shown, and the text expanded so
    // far is kept.
    if (pass + 1 == kMacroPassLimit && !overflow) sources.Notice(kMacroLoopNotice);
  }
  if (overflow) {
    sources.Notice(kMacroOverflowNotice);
    return false;
  }
  HostResolver resolve = [&sources](std::string_view host) { return sources.ResolveHost(host); };
  // The host patterns are applied last, and the final text must stay below the capacity, or the
  // expansion fails.
  if (!ApplyHostPatterns(work, sources.HostPatterns(), resolve, limit) || work.size() >= capacity) {
    return false;
  }
  text = std::move(work);
  return true;
}

MacroExpander MacrosForComposer(const ReplacementList& list, MacroSources& sources) {
  // Captures the list and the sources by reference.
  return [&list, &sources](std::string& text, size_t capacity) {
    return ExpandMacros(text, capacity, true, list, sources);
  };
}
