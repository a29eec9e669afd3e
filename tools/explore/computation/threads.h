// Sharing work among threads, with what every standard library offers (std::thread), and
// on one thread where the library has none (WebAssembly without threads).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>
#if !defined(_LIBCPP_HAS_NO_THREADS)
#include <condition_variable>
#include <mutex>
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

// Runs Work(Item, Thread) for every Item below Items, each taken by whichever of Threads
// threads is free, and hands the items on to Finish(Item) one at a time and in their own
// order, whatever order they were done in: results combined there come out the same for
// any number of threads. No item is started Window or more items after the first one not
// yet handed on, so Work may keep what it makes in slot Item % Window of Window slots, which
// Finish(Item) empties again: the memory kept is Window slots, however many items there are.
// Window below 1 counts as 1.
template <typename Job, typename Handing>
void RunInOrder(unsigned Threads, std::size_t Items, std::size_t Window, const Job &Work,
                const Handing &Finish) {
#if defined(_LIBCPP_HAS_NO_THREADS)
  static_cast<void>(Threads);
  static_cast<void>(Window);
  for (std::size_t Item = 0; Item < Items; ++Item) {
    Work(Item, 0U);
    Finish(Item);
  }
#else
  Window = std::max<std::size_t>(1, Window);
  std::mutex Lock;
  std::condition_variable Moved;
  std::size_t Started = 0;
  std::size_t HandedOn = 0;
  std::vector<bool> Done(Window);
  RunOnThreads(Threads, [&](unsigned Thread) {
    std::unique_lock Held(Lock);
    for (;;) {
      Moved.wait(Held, [&] { return Started == Items || Started < HandedOn + Window; });
      if (Started == Items) {
        return;
      }
      const std::size_t Item = Started++;
      Held.unlock();
      Work(Item, Thread);
      Held.lock();
      Done[Item % Window] = true;
      // Whoever finishes the first item not yet handed on hands on every finished item
      // after it, in order; the others only leave theirs.
      const std::size_t Before = HandedOn;
      while (HandedOn < Items && Done[HandedOn % Window]) {
        Done[HandedOn % Window] = false;
        Finish(HandedOn);
        ++HandedOn;
      }
      if (HandedOn != Before) {
        Moved.notify_all();
      }
    }
  });
#endif
}
