/*
 * Registers /why and /oops; both ignore their arguments and return true.
 */
#include "session/filter_commands.h"

void RegisterFilterCommands(CommandTable& table, ChatFilters& filters, std::function<void()> showWhy) {
  table.Register("why", [showWhy = std::move(showWhy)](const CommandCall&) {
    showWhy();
    return true;
  });
  // filters is captured by reference and must outlive the table.
  table.Register("oops", [&filters](const CommandCall&) {
    filters.Oops();
    return true;
  });
}
