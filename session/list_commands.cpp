/*
 * Registers the ignore, bud, unbud, blend, list and replace chat commands on a CommandTable. Each
 * handler gets a CommandCall whose `on` tells the plain form from the 'no' form, and it replies in
 * the given window. It returns true when handled, and false on some refusals and on failed saves.
 * Filters, buddies, the replacement list and the buddy service are captured by reference, so they
 * must outlive the table; the command window and the settings are captured by copy.
 */
#include "session/list_commands.h"

#include <algorithm>
#include <string>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "protocol/protocol_mode.h"
#include "session/command_replies.h"
#include "session/user_record.h"

namespace {

constexpr int kMaxIgnoreDays = 9999;  // the ignore dialog's longest ignore

struct NameAndRest {
  std::string_view name;
  std::optional<std::string_view> rest;  // after the first blank; none without one
};
// The split is at the first space only: "bob 5 x" gives name "bob" and rest "5 x", and "bob "
// gives a rest that is present but empty.
NameAndRest SplitAtBlank(std::string_view argument) {
  const size_t blank = argument.find(' ');
  if (blank == std::string_view::npos) return {argument, std::nullopt};
  return {argument.substr(0, blank), argument.substr(blank + 1)};
}

// A command given no name: its window opens; its 'no' form gets the usage line.
bool OpenOrUsage(const CommandCall& call, platform::Window window, const std::function<void()>& open) {
  // The 'no' form has no window to open, so it only gets the usage line.
  if (!call.on) return CommandUsage(window, call.word, "name");
  open();
  return true;
}

bool Ignore(const CommandCall& call, platform::Window window, ChatFilters& filters,
            const ChatCommandWindow& commandWindow) {
  if (!call.argument) return OpenOrUsage(call, window, commandWindow.openIgnoreDialog);
  const NameAndRest split = SplitAtBlank(*call.argument);
  if (!IsListableName(split.name))
    return CommandUsage(window, call.word, call.on ? "name [days]" : "name");
  const std::string name(split.name);
  if (!call.on) {
    // A nonzero count chooses the reply; the list is saved whether or not the name was found.
    const int found = filters.UnignoreUser(name);
    CommandReply(window, name + (found ? " was yanked back from iggyland." : " is lost in iggyland."));
    filters.SaveIgnores();
    return true;
  }
  int days = App().options.ExpireIgnore.load();
  // An explicit days word overrides the ExpireIgnore default, and a word that does not parse gives
  // 0; the clamp then turns "20000" into 9999.
  if (split.rest) days = DecimalArgument(*split.rest).value_or(0);
  days = std::clamp(days, 0, kMaxIgnoreDays);
  // A name that is already ignored is left as it is and nothing is saved.
  if (filters.IsIgnored(name)) {
    CommandReply(window, name + " is ignored already.");
    return true;
  }
  filters.IgnoreUser(name, days, kIgnoreReport | kIgnoreMacro);
  // Refused (the user's own name, say): the filters said why; the line stays.
  if (!filters.IsIgnored(name)) return false;
  filters.SaveIgnores();
  return true;
}

bool Buddy(const CommandCall& call, platform::Window window, BuddyList& buddies,
           const ChatCommandWindow& commandWindow) {
  if (!call.argument) return OpenOrUsage(call, window, commandWindow.openBuddyWindow);
  const std::string name(*call.argument);
  if (!call.on) {
    // A failed delete gets a reply but still counts as handled.
    if (!buddies.DeleteBuddy(name)) CommandReply(window, name + " is not a buddy.");
    return true;
  }
  if (buddies.AddBuddy(name, false) == BuddyAdd::Refused) return CommandUsage(window, call.word, "name");
  return true;
}

// The service's form is sent with the login's cookie; YMSG asks on the
// connection instead.
bool Unbud(const CommandCall& call, platform::Window window, const BuddyList& buddies, BuddyService& service) {
  if (!call.argument || !IsListableName(*call.argument)) return CommandUsage(window, call.word, "name");
  // On YCHT without a login cookie, the command is refused before anything is sent.
  if (ProtocolOfPort() == Protocol::Ycht && LoginCookie().empty()) {
    CommandReply(window, "*** /unbud needs a login: the service's buddy list is changed with the login's cookie.");
    return false;
  }
  const std::string name(*call.argument);
  const std::optional<StringEntry> buddy = buddies.Find(name);
  // A buddy in the local group, or a name that is not on the list, is removed from kServiceGroup;
  // any other buddy is removed from its stored group.
  const std::string group = buddy && buddy->value != kLocalGroup ? buddy->value : std::string(kServiceGroup);
  service.Remove(name, group);
  CommandReply(window, "*** " + name + " is taken off the service's buddy list (" + group + ").");
  return true;
}

}  // namespace

void RegisterListCommands(CommandTable& table, platform::Window window, ChatFilters& filters, ChatRoomModel& model,
                          BuddyService& buddyService, const ChatCommandWindow& commandWindow) {
  RequireCommandWindow(commandWindow);
  table.Register("ignore", [window, &filters, commandWindow](const CommandCall& call) {
    return Ignore(call, window, filters, commandWindow);
  });
  table.Register("bud", [window, &buddies = model.buddies, commandWindow](const CommandCall& call) {
    return Buddy(call, window, buddies, commandWindow);
  });
  table.Register("unbud", [window, &buddies = model.buddies, &buddyService](const CommandCall& call) {
    return Unbud(call, window, buddies, buddyService);
  });
  table.Register("blend", [window, commandWindow](const CommandCall& call) {
    // Only the dialog says what a blend is: there is nothing to turn off.
    if (!call.on) {
      CommandReply(window, NoModifierText("blend"));
      return false;
    }
    commandWindow.openBlender();
    return true;
  });
  table.Register("list", [commandWindow](const CommandCall& call) {
    // call.on is passed on as it is, so both forms reach showUserList.
    commandWindow.showUserList(call.on);
    return true;
  });
}

void RegisterReplaceCommand(CommandTable& table, platform::Window window, ReplacementList& replacements,
                            const IniFile& settings, const ChatCommandWindow& commandWindow) {
  RequireCommandWindow(commandWindow);
  table.Register("replace", [window, &replacements, settings, commandWindow](const CommandCall& call) {
    // With no argument the name is empty, so the plain form opens the dialog with an empty name.
    const NameAndRest split = SplitAtBlank(call.argument.value_or(""));
    if (split.name.size() > kReplacementNameLimit) return CommandUsage(window, call.word, "name value");
    // A name with no value, or "name " with an empty value, opens the dialog instead of setting
    // anything.
    if (call.on && (!split.rest || split.rest->empty())) {
      commandWindow.openReplaceDialog(split.name);
      return true;
    }
    if (split.name.empty()) return CommandUsage(window, call.word, "name");
    // The 'no' form sets an empty value.
    const std::string_view value = call.on ? *split.rest : std::string_view();
    if (value.size() > kReplacementValueLimit) return CommandUsage(window, call.word, "name value");
    const Protection protection = ProtectionOf(split.name);
    const bool isNew = !replacements.Find(split.name);
    // ChangeOnly names can be set but cannot be cleared by the 'no' form; WriteProtected names
    // cannot be changed at all.
    if (protection == Protection::WriteProtected || (!call.on && protection == Protection::ChangeOnly)) {
      CommandReply(window, std::string(ProtectionText(protection)));
      return false;
    }
    // isNew is taken before Set, so a full list turns away only a new name; an existing name can
    // still be changed.
    if (call.on && isNew && replacements.Full()) {
      CommandReply(window, std::string(kReplacementsFullText));
      return false;
    }
    // Save runs only when Set returns true; when Set returns false, the handler returns true
    // without a reply.
    if (replacements.Set(split.name, value) && !replacements.Save(settings)) {
      CommandReply(window, kReplacementsNotSavedText);
      return false;
    }
    return true;
  });
}
