#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace framara {

// The bytes of a quarter of the physical memory: what the pictures of a run hold at most at
// once unless the settings say otherwise.
std::int64_t DefaultMemoryBudget();

// The budget of the MEMORY_MB setting: that many MiB, or the default for 0 or below.
std::int64_t MemoryBudgetOf(int megabytes);

// Raised to a worker that waits for its share when the run ends: the picture is dropped as
// one never begun. Not an error of the picture, so it is no std::exception.
struct PictureNotBegun {};

// The memory the pictures of a run may hold at once, shared by its workers: a picture takes
// its share before it decodes and gives it back when it is framed. A share that does not fit
// beside those held waits for them, in the order asked; one larger than the whole budget can
// never fit and fails at once.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::int64_t bytes) : total_(bytes) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // A share of the budget, given back when the lease goes.
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    ~Lease() { Release(); }

   private:
    friend class MemoryBudget;
    Lease(MemoryBudget* budget, std::int64_t bytes) : budget_(budget), bytes_(bytes) {}
    void Release();

    MemoryBudget* budget_ = nullptr;
    std::int64_t bytes_ = 0;
  };

  // Waits until `bytes` fit beside the shares held and every earlier waiter has had its
  // turn. Raises a UserError that names `path` and the sizes for more than the whole budget,
  // and PictureNotBegun for a share that would have to wait once the run is stopped.
  Lease Reserve(std::int64_t bytes, const std::string& path);
  // The run ends: every waiter wakes with PictureNotBegun, and so does every later Reserve
  // whose share does not fit at once. A share that fits is still given, so that the pictures
  // in hand are finished.
  void Stop();

  std::int64_t Total() const { return total_; }
  // What the shares hold now, and how many wait: for the tests.
  std::int64_t Held();
  int Waiting();

 private:
  void GiveBack(std::int64_t bytes);

  const std::int64_t total_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t held_ = 0;
  std::uint64_t nextTicket_ = 0;  // the turn of the next caller of Reserve
  std::uint64_t serving_ = 0;     // the turn that may take its share next
  bool stopped_ = false;
};

}  // namespace framara
