#pragma once
#include <functional>

// Worker threads. Every blocking job of the program runs on a worker started
// here; a worker is never joined and ends itself when its work is done.

inline constexpr unsigned kWorkerStackSize = 32000;

// Starts routine(argument) on a new thread with a kWorkerStackSize stack (the
// initial commit on Windows; natively at least what the program's code needs)
// and lets the thread go. Returns 1, or 0 when the thread could not be created
// (routine is then not called).
int StartWorker(void (*routine)(void*), void* argument);

// How many workers have started and not yet returned from their routine. The
// close uses it to leave alone the state that a worker still running uses.
int RunningWorkers();

// Tests: while a hook is installed, a start it refuses fails as a thread that
// cannot be created does (0, routine not called). An empty hook removes it.
void SetWorkerStartHook(std::function<bool()> allowStart);
