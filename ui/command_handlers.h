#pragma once
// What each command of the main window does. A command runs only when a
// handler is installed for it; a menu entry or button without one is shown
// greyed, so an entry whose feature is not there yet never pretends to work.
#include <functional>
#include <map>

class CommandHandlers {
 public:
  // Installs the handler of `command`; `checked`, when given, tells whether
  // the command's entry shows its check mark. Without `run` the entry only
  // shows its mark: it stays greyed (an entry the program sets itself).
  void Set(int command, std::function<void()> run, std::function<bool()> checked = {});
  void Remove(int command);
  // True when the command runs (its entry is enabled).
  bool Has(int command) const;
  // Runs the handler; false when the command has none.
  bool Run(int command) const;
  bool Checked(int command) const;

 private:
  struct Handler {
    std::function<void()> run;
    std::function<bool()> checked;
  };
  std::map<int, Handler> handlers_;
};
