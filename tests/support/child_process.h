#pragma once
// A program of the tests run as a child process, to be killed at a moment of
// the test's choosing.
#include <string>
#include <vector>

class ChildProcess {
 public:
  // Starts `program` with `args`, each passed as one argument (no quotes or
  // blanks inside them). Started() tells whether it runs.
  ChildProcess(const std::string& program, const std::vector<std::string>& args);
  ~ChildProcess();  // kills it when it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const;
  // Ends it at once, as the system ends a program that is killed, and waits
  // until it is gone.
  void Kill();

 private:
  struct Handle;
  Handle* handle_;
};

// The file `name` in the folder of the running test program.
std::string BesideTestProgram(const std::string& name);
