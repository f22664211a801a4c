#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "pipeline/ThreadStart.h"

namespace framara {

// The number of processors this process may run on, at least 1: the pictures a batch frames
// at once, and whether a picture's encode gets a thread of its own beside its decode (only
// more than one processor lets the two overlap rather than share one).
int CoreCount();

// A fixed number of worker threads that run the tasks handed to them, in the order given,
// each on the first worker that is free.
class WorkerPool {
 public:
  // Starts `workers` threads (at least one). When the system refuses a thread, the pool runs
  // with the threads it got; with none at all, each task runs on the caller's thread, within
  // Submit.
  explicit WorkerPool(int workers, const ThreadStarter& start = StartThread);
  // Runs every task handed over that has not run yet, then ends the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // How many tasks run at once: the threads started, or 1 for the caller's own.
  int Workers() const { return std::max(1, StartedThreads()); }
  int StartedThreads() const { return static_cast<int>(threads_.size()); }

  // How many tasks have ended so far; AwaitEndAfter(n) waits until more than `n` have. A caller
  // reads the count first, then looks at its futures, then waits, so that a task ending in
  // between is never missed.
  std::uint64_t Ended();
  void AwaitEndAfter(std::uint64_t ended);

  // Hands `work` to the workers; its result (or what it threw) arrives through the future.
  template <class Work>
  std::future<std::invoke_result_t<Work&>> Submit(Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    Post([task] { (*task)(); });
    return result;
  }

 private:
  void Post(std::function<void()> task);
  void Serve();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable taskEnded_;
  std::uint64_t ended_ = 0;
  std::deque<std::function<void()>> tasks_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace framara
