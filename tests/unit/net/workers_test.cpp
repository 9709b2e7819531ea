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
  std::memset(const_cast<char*>(scratch), 1, sizeof scratch);
  int sum = 0;
  for (size_t i = 0; i < sizeof scratch; i += 1000) sum += scratch[i];
  job->sum = sum;
  job->thread = std::this_thread::get_id();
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
