#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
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
// its share before it decodes and gives it back when it is framed. Shares are given in the
// order of the turns, which the run hands out in row order, so that an earlier picture never
// waits behind a later one; a share that does not fit beside those held waits for them, and
// one larger than the whole budget can never fit and fails at once.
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

  // A place in the order in which shares are given. A turn that goes without taking its
  // share (its picture failed before it knew its size) passes to the next.
  class Turn {
   public:
    Turn(Turn&& other) noexcept;
    Turn& operator=(Turn&&) = delete;
    ~Turn();

    // Waits until every earlier turn has had its share and `bytes` fit beside the shares
    // held. Raises a UserError that names `path` and the sizes for more than the whole
    // budget, and PictureNotBegun for a share that would have to wait for memory once the run
    // is stopped. Call once.
    Lease Take(std::int64_t bytes, const std::string& path);

   private:
    friend class MemoryBudget;
    Turn(MemoryBudget* budget, std::uint64_t number) : budget_(budget), number_(number) {}

    MemoryBudget* budget_;
    std::uint64_t number_;
    bool taken_ = false;
  };

  Turn NextTurn();
  // NextTurn().Take(bytes, path).
  Lease Reserve(std::int64_t bytes, const std::string& path);
  // The run ends: no share waits for memory any more. In its turn, a share that fits is still
  // given, so that the pictures in hand are finished; one that does not wakes (or is met)
  // with PictureNotBegun.
  void Stop();

  // What the shares hold now, and how many workers wait for theirs: for the tests.
  std::int64_t Held();
  int Waiting();

 private:
  Lease Give(std::uint64_t turn, std::int64_t bytes, const std::string& path);
  // The turn is over, its share given or not: the next one may come.
  void EndTurn(std::uint64_t turn);
  void EndTurnLocked(std::uint64_t turn);
  void GiveBack(std::int64_t bytes);

  const std::int64_t total_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t held_ = 0;
  std::uint64_t nextTurn_ = 0;     // the number of the next turn handed out
  std::uint64_t serving_ = 0;      // the turn whose share is given next
  std::set<std::uint64_t> ended_;  // turns after `serving_` already over
  int waiting_ = 0;
  bool stopped_ = false;
};

}  // namespace framara
