/*
 * Joins `name` to the test program's folder, or returns it alone when the path has no separator.
 */
#include "tests/support/child_process.h"

#include "platform/files.h"

std::string BesideTestProgram(const std::string& name) {
  std::string self = platform::ProgramFilePath();
  return self.substr(0, self.find_last_of("\\/") + 1) + name;
}
