#pragma once
// Processor-speed calibration: the rate of the tick counter that time-critical
// code reads, measured once on the first start and kept in [Options]
// `Calibrated` (ticks a second, 8 bytes). With [Options] `useHPC` 0 the
// processor's own cycle counter is used, otherwise the high-resolution counter.
#include <cstdint>

// Reads the stored rate, or measures it (telling the user before and after) and
// stores it. Returns the ticks a second of the counter in use.
uint64_t CalibrateTicks();

// The calibrated rate (0 before CalibrateTicks) and the counter it belongs to.
uint64_t TicksPerSecond();
uint64_t ReadTicks();
