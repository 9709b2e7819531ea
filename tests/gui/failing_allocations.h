#pragma once
// Makes an allocation fail on purpose: after FailAllocationAfter(n) the n-th
// plain `new` made by this thread from then on throws std::bad_alloc (once).
// Other threads allocate as always. A block freed in this test program is
// filled with 0xDD before it goes, so a use after free reads garbage.
void FailAllocationAfter(int count);
// Stops a failure that has not come yet.
void StopFailingAllocations();
// How many plain `new`s this thread has made so far.
long AllocationsMade();
