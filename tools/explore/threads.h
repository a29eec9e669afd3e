// Sharing work among threads, with what every standard library offers (std::thread), and
// on one thread where the library has none (WebAssembly without threads).
#pragma once

#include <algorithm>
#include <vector>
#if !defined(_LIBCPP_HAS_NO_THREADS)
#include <thread>
#endif

// Runs Work(0) to Work(Threads - 1) at once, Work(0) on the calling thread, and returns
// when every one has finished. Threads below 1 count as 1. Without threads they run one
// after another, with the same results.
template <typename Job> void RunOnThreads(unsigned Threads, const Job &Work) {
#if defined(_LIBCPP_HAS_NO_THREADS)
  for (unsigned Thread = 0; Thread < std::max(1U, Threads); ++Thread) {
    Work(Thread);
  }
#else
  std::vector<std::thread> Pool;
  for (unsigned Thread = 1; Thread < std::max(1U, Threads); ++Thread) {
    Pool.emplace_back(Work, Thread);
  }
  Work(0U);
  for (std::thread &Thread : Pool) {
    Thread.join();
  }
#endif
}
