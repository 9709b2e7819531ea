#pragma once
// The console reporter of our benchmarks: the usual table, and then a summary
// of items per second against a baseline. The benchmarks of one set are named
// "Stage/set"; each stage's cost is shown as a multiple of the cost of the
// set's first stage.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("items_per_second");
      if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second.value;
    }
  }

  // Items per second of a benchmark; 0 when it did not run.
  double Rate(const std::string& name) const {
    auto it = rates_.find(name);
    return it == rates_.end() ? 0 : it->second;
  }

  // For each set, a row per stage that ran: items per second, microseconds
  // per item, and the cost as a multiple of the set's first stage.
  void PrintSummary(const std::string& title, const std::string& unit, const std::vector<std::string>& sets,
                    const std::vector<std::string>& stages) const {
    std::printf("\n%-28s %14s %12s %14s\n", title.c_str(), (unit + "/s").c_str(), ("us/" + unit).c_str(),
                ("cost vs " + stages.front()).c_str());
    for (const std::string& set : sets) {
      double baseline = Rate(stages.front() + "/" + set);
      for (const std::string& stage : stages) {
        double rate = Rate(stage + "/" + set);
        if (rate <= 0) continue;
        std::printf("%-28s %14.0f %12.3f %13.1fx\n", (stage + "/" + set).c_str(), rate, 1e6 / rate,
                    baseline > 0 ? baseline / rate : 0.0);
      }
    }
  }

 private:
  std::map<std::string, double> rates_;
};
