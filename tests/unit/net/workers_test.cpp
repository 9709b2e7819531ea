/*
 * Checks StartWorker and RunningWorkers. A routine handed to StartWorker runs on a separate thread
 * with its argument. The running count rises as soon as StartWorker returns and falls only after
 * the routine returns. Tests share atomics with the worker and poll them through WaitUntil.
 */
#include "net/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "tests/support/tcp_test_server.h"

namespace {
struct Job {
  std::atomic<bool> done{false};
  std::thread::id thread;
  int sum = 0;
};

void Work(void* argument) {
  auto* job = static_cast<Job*>(argument);
  // Uses a good part of the stated stack, as the program's workers do.
  volatile char scratch[16000];
  // const_cast drops volatile so memset can take the buffer; volatile keeps these writes and the
  // reads below from being optimized away.
  std::memset(const_cast<char*>(scratch), 1, sizeof scratch);
  int sum = 0;
  // Reads every thousandth byte, indexes 0 to 15000, sixteen ones, so the sum is 16.
  for (size_t i = 0; i < sizeof scratch; i += 1000) sum += scratch[i];
  job->sum = sum;
  job->thread = std::this_thread::get_id();
  // Stored last, so a waiter that sees done also sees sum and thread.
  job->done = true;
}
}  // namespace

TEST(StartWorker, RunsTheRoutineOnAThreadOfItsOwn) {
  Job job;
  EXPECT_EQ(StartWorker(Work, &job), 1);
  ASSERT_TRUE(WaitUntil([&] { return job.done.load(); }));
  EXPECT_NE(job.thread, std::this_thread::get_id());
  EXPECT_EQ(job.sum, 16);
}

namespace {
struct Gate {
  std::atomic<bool> open{false};
  std::atomic<bool> entered{false};
};

void WaitAtGate(void* argument) {
  auto* gate = static_cast<Gate*>(argument);
  gate->entered = true;
  while (!gate->open.load()) std::this_thread::yield();
}
}  // namespace

TEST(StartWorker, CountsWorkersUntilTheirRoutineReturns) {
  const int before = RunningWorkers();
  Gate gate;
  ASSERT_EQ(StartWorker(WaitAtGate, &gate), 1);
  EXPECT_EQ(RunningWorkers(), before + 1) << "counted from the start, before the thread may have run";
  ASSERT_TRUE(WaitUntil([&] { return gate.entered.load(); }));
  // The worker is still counted while its routine runs.
  EXPECT_EQ(RunningWorkers(), before + 1);
  gate.open = true;
  EXPECT_TRUE(WaitUntil([&] { return RunningWorkers() == before; }));
}
