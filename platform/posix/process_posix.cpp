// Starting a program natively: fork and exec with the argument text split at
// blanks (double quotes group words). Used by native tests of start-up paths.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/process.h"

extern char** environ;

namespace platform {

namespace {
std::vector<std::string> SplitArgs(const std::string& args) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : args) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}
}  // namespace

bool StartProgram(const std::string& program, const std::string& args) {
  std::vector<std::string> words = SplitArgs(args);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid;
  return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool StartProgramAndWaitIdle(const std::string& program, const std::string& args, unsigned) {
  return StartProgram(program, args);
}

bool ShellOpen(const std::string&, const std::string&) { return false; }

}  // namespace platform
