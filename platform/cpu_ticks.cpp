/*
 * Reads the x86 time-stamp counter, or the high-resolution performance counter on other
 * processors.
 */
#include "platform/clock.h"

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace platform {

uint64_t CpuTicks() {
#if defined(__i386__) || defined(__x86_64__)
  return __rdtsc();
#else
  return PerfCounter();
#endif
}

}  // namespace platform
