/*
 * Runs posted tasks on threads that share one queue, and counts the tasks that have ended. Post
 * queues a task; a thread in Serve takes the oldest and runs it outside the lock. A caller that
 * reads Ended before looking at its results can pass that count to AwaitEndAfter without missing
 * an end in between.
 */
#include "pipeline/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace framara {

int CoreCount() {
  cpu_set_t processors;
  CPU_ZERO(&processors);
  // A system with more processors than the set holds refuses the query: count them all then.
  if (sched_getaffinity(0, sizeof processors, &processors) == 0) {
    return std::max(1, CPU_COUNT(&processors));
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(int workers, const ThreadStarter& start) {
  threads_.reserve(static_cast<std::size_t>(std::max(1, workers)));
  try {
    for (int i = 0; i < std::max(1, workers); ++i) threads_.push_back(start([this] { Serve(); }));
  } catch (const std::system_error&) {
    // The threads started so far serve; no later one would be given either.
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Post(std::function<void()> task) {
  // With no thread started, the task runs here before Post returns, and its end is counted all the
  // same.
  if (threads_.empty()) {
    task();
    const std::lock_guard lock(mutex_);
    ++ended_;
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::Serve() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
      // Ending counts only once the queue is empty, so the destructor's joins wait for tasks still
      // queued.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    {
      const std::lock_guard lock(mutex_);
      ++ended_;
    }
    taskEnded_.notify_all();
  }
}

std::uint64_t WorkerPool::Ended() {
  const std::lock_guard lock(mutex_);
  return ended_;
}

void WorkerPool::AwaitEndAfter(std::uint64_t ended) {
  std::unique_lock lock(mutex_);
  // With ended at 3, a count already at 4 returns at once.
  taskEnded_.wait(lock, [&] { return ended_ > ended; });
}

}  // namespace framara
