/*
 * Runs a test program through fork and execv. Handle keeps the child's pid, which is -1 when there
 * is none, and Kill sends SIGKILL and then reaps the child.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"

struct ChildProcess::Handle {
  pid_t pid = -1;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) : handle_(new Handle) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    execv(program.c_str(), argv.data());
    // Reached only when execv fails, and _exit ends the child.
    _exit(127);
  }
  handle_->pid = pid;
}

ChildProcess::~ChildProcess() {
  Kill();
  delete handle_;
}

bool ChildProcess::Started() const { return handle_->pid > 0; }

void ChildProcess::Kill() {
  // A failed fork or an earlier Kill leaves pid at -1, so this returns at once.
  if (handle_->pid <= 0) return;
  kill(handle_->pid, SIGKILL);
  int status = 0;
  waitpid(handle_->pid, &status, 0);
  handle_->pid = -1;
}
