#pragma once
// A last-resort guard around one incoming handler: on Windows a hardware
// fault inside it (an access violation or an integer division by zero) ends
// the handler instead of the program. The guard skips destructors, so guarded
// code must hold no lock and own no resource across a point that may fault;
// it stands behind bounds-checked parsing, never in place of it. Natively
// there is no guard: the sanitizers catch such faults in tests.

// Runs fn(context). Returns true when it returned, false when it faulted.
bool RunGuarded(void (*fn)(void*), void* context);
