#pragma once
// A last-resort guard around one incoming chat handler (protocol/dispatch.cpp): a C++ exception leaving the
// handler, or on Windows a hardware fault inside it that no frame handler of
// the faulting code took (an access violation or an integer division by
// zero), ends the handler instead of the program. A fault that a system
// library catches itself stays its own business. The guard leaves a faulting
// handler without running destructors: locks that guarded code holds are
// taken through ReleasedOnFault (fault_release.h), which the guard releases, and
// guarded code owns no other resource across a point that may fault. It
// stands behind bounds-checked parsing, never in place of it. Natively only
// exceptions are caught: the sanitizers catch faults in tests.

namespace platform {

// Runs fn(context). Returns true when it returned, false when it faulted or
// threw.
bool RunGuarded(void (*fn)(void*), void* context);

}  // namespace platform
