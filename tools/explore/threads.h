// Sharing work among threads, with what every standard library offers (std::thread).
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

// Runs Work(0) to Work(Threads - 1) at once, Work(0) on the calling thread, and returns
// when every one has finished. Threads below 1 count as 1.
template <typename Job> void RunOnThreads(unsigned Threads, const Job &Work) {
  std::vector<std::thread> Pool;
  for (unsigned Thread = 1; Thread < std::max(1U, Threads); ++Thread) {
    Pool.emplace_back(Work, Thread);
  }
  Work(0U);
  for (std::thread &Thread : Pool) {
    Thread.join();
  }
}
