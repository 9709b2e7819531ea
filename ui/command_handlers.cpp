/*
 * Maps command numbers to run and check-mark callbacks; a command counts as runnable only when its
 * run callback is set, and Set replaces any earlier entry.
 */
#include "ui/command_handlers.h"

void CommandHandlers::Set(int command, std::function<void()> run, std::function<bool()> checked) {
  handlers_[command] = {std::move(run), std::move(checked)};
}

void CommandHandlers::Remove(int command) { handlers_.erase(command); }

bool CommandHandlers::Has(int command) const {
  auto it = handlers_.find(command);
  return it != handlers_.end() && it->second.run;
}

bool CommandHandlers::Run(int command) const {
  auto it = handlers_.find(command);
  if (it == handlers_.end() || !it->second.run) return false;
  // A copy: the handler may replace itself.
  std::function<void()> run = it->second.run;
  run();
  return true;
}

bool CommandHandlers::Checked(int command) const {
  auto it = handlers_.find(command);
  // An entry without a checked callback shows no mark.
  return it != handlers_.end() && it->second.checked && it->second.checked();
}
