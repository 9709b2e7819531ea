#include "session/filter_commands.h"

#include "core/chars.h"

FilterCommand FilterCommandOf(std::string_view line) {
  size_t end = line.find(' ');
  std::string word = LowerCase(line.substr(0, end));
  if (word == "/why") return FilterCommand::Why;
  if (word == "/oops") return FilterCommand::Oops;
  return FilterCommand::None;
}

void RegisterFilterCommands(CommandTable& table, ChatFilters& filters, std::function<void()> showWhy) {
  table.Register("why", [showWhy = std::move(showWhy)](const CommandCall&) {
    showWhy();
    return true;
  });
  table.Register("oops", [&filters](const CommandCall&) {
    filters.Oops();
    return true;
  });
}
