// The INI engine's cost under Wine (see bench/ini_cost.h):  scripts/bench --wine ini_wine_bench
#include "bench/ini_cost.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "ini_wine_bench.ini";
  ini_cost::Run(path);
  platform::RemoveFile(path);
  return 0;
}
