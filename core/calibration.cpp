/*
 * Finds the tick rate once per run. A nonzero rate stored in the settings file wins; otherwise the
 * rate is measured, stored and reported to the user. Measuring counts processor cycles over a 500
 * ms sleep, timed by the high-resolution counter. With useHPC set, that counter's own frequency is
 * the rate. ReadTicks reads whichever counter the flag picked, so its ticks match the stored rate.
 * TicksPerSecond stays 0 until CalibrateTicks has run.
 */
#include "core/calibration.h"

#include <atomic>
#include <cstdio>

#include "core/settings.h"
#include "platform/ask.h"
#include "platform/clock.h"
#include "platform/threads.h"

namespace {
// Set at start-up, read by every thread that stamps a time.
std::atomic<uint64_t> g_ticksPerSecond{0};
std::atomic<bool> g_useHpc{false};

uint64_t Measure() {
  if (g_useHpc) return platform::PerfFrequency();
  constexpr unsigned kWindowMs = 500;
  uint64_t perf0 = platform::PerfCounter(), cpu0 = platform::CpuTicks();
  platform::SleepMs(kWindowMs);
  uint64_t perf1 = platform::PerfCounter(), cpu1 = platform::CpuTicks();
  uint64_t elapsed = perf1 - perf0;
  if (elapsed == 0) return 0;
  // Scale by the elapsed time of the high-resolution counter, not the nominal sleep.
  long double rate = static_cast<long double>(cpu1 - cpu0) * platform::PerfFrequency() / elapsed;
  return static_cast<uint64_t>(rate);
}
}  // namespace

uint64_t CalibrateTicks() {
  IniFile ini = MainIni();
  g_useHpc = ini.ReadInt("Options", "useHPC", 0) != 0;
  uint64_t stored = 0;
  if (ini.ReadBinary("Options", "Calibrated", &stored, sizeof stored) && stored != 0) {
    g_ticksPerSecond = stored;
    return stored;
  }
  platform::Ask("Corvelle needs a few seconds to measure your computers speed.\n", "This test will only happen 1 time.",
                platform::kAskOk | platform::kAskIconInfo);
  uint64_t measured = Measure();
  // A zero result falls back to the counter frequency, because a stored 0 would trigger measuring
  // again at every start.
  if (measured == 0) measured = platform::PerfFrequency();
  g_ticksPerSecond = measured;
  ini.WriteBinary("Options", "Calibrated", &measured, sizeof measured);
  std::string report = "Corvelle has measured your computers speed";
  if (!g_useHpc) {
    char mhz[48];
    std::snprintf(mhz, sizeof mhz, " to be\n\n%lu MHz",
                  static_cast<unsigned long>((measured + 500000) / 1000000));
    report += mhz;
  }
  report += "\n\nMore information is available from the Main Menu in\nInfo | About\n";
  platform::Ask(report, "Test complete, Thank you.", platform::kAskOk | platform::kAskIconInfo);
  return measured;
}

uint64_t TicksPerSecond() { return g_ticksPerSecond; }

uint64_t ReadTicks() { return g_useHpc ? platform::PerfCounter() : platform::CpuTicks(); }
