#include "session/filter_commands.h"

#include "core/chars.h"

FilterCommand FilterCommandOf(std::string_view line) {
  size_t end = line.find(' ');
  std::string word = LowerCase(line.substr(0, end));
  if (word == "/why") return FilterCommand::Why;
  if (word == "/oops") return FilterCommand::Oops;
  return FilterCommand::None;
}
