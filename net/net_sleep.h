#pragma once
// The pauses of the network retry schedules. Tests replace the sleeper to
// record the schedule instead of waiting it out.
#include <functional>

// Sleeps `milliseconds` (or hands them to the test sleeper).
void NetSleep(unsigned milliseconds);
// An empty function restores real sleeping.
void SetNetSleeperForTests(std::function<void(unsigned milliseconds)> sleeper);
