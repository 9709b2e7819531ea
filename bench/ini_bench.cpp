// The INI engine's cost natively (see bench/ini_cost.h; bench/win32/ini_wine_bench.cpp
// measures the same under Wine):  scripts/bench ini_bench
#include "bench/ini_cost.h"
#include "tests/support/temp_dir.h"

int main() {
  TempDir dir;
  ini_cost::Run(dir.File("BENCH.INI"));
  return 0;
}
