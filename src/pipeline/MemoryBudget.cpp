/*
 * Shares a fixed total of bytes among pictures in strict turn order. NextTurn hands out
 * consecutive numbers, and Turn::Take passes its number to Give, which blocks until that number is
 * served and the bytes fit, then returns a Lease that carries the share until Release. Every
 * number has to be ended, by Give or by the destructor of an untaken Turn, or later turns wait for
 * ever. The counters change under mutex_, and changed_ wakes the waiters.
 */
#include "pipeline/MemoryBudget.h"

#include <unistd.h>

#include <utility>

#include "common/UserError.h"

namespace framara {
namespace {

constexpr std::int64_t kMebibyte = std::int64_t{1} << 20;

// Rounds up, so one byte over 1 MB reads as 2 MB.
std::string MegabytesText(std::int64_t bytes) {
  return std::to_string((bytes + kMebibyte - 1) / kMebibyte) + " MB";
}

}  // namespace

std::int64_t DefaultMemoryBudget() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // A system that does not tell leaves the run a budget no picture of the picture limit passes.
  if (pages <= 0 || pageSize <= 0) return std::int64_t{4} << 30;
  return std::int64_t{pages} * pageSize / 4;
}

std::int64_t MemoryBudgetOf(int megabytes) {
  return megabytes > 0 ? megabytes * kMebibyte : DefaultMemoryBudget();
}

MemoryBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_) {}

MemoryBudget::Lease& MemoryBudget::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = other.bytes_;
  }
  return *this;
}

void MemoryBudget::Lease::Release() {
  // The pointer is cleared before the call, so a second Release gives nothing back.
  if (budget_) std::exchange(budget_, nullptr)->GiveBack(bytes_);
}

// The moved-from turn counts as taken, so its destructor does not end the number again.
MemoryBudget::Turn::Turn(Turn&& other) noexcept
    : budget_(other.budget_), number_(other.number_), taken_(std::exchange(other.taken_, true)) {}

MemoryBudget::Turn::~Turn() {
  if (!taken_) budget_->EndTurn(number_);
}

MemoryBudget::Lease MemoryBudget::Turn::Take(std::int64_t bytes, const std::string& path) {
  // Set first because Give ends the turn itself, even when it throws.
  taken_ = true;
  return budget_->Give(number_, bytes, path);
}

MemoryBudget::Turn MemoryBudget::NextTurn() {
  const std::lock_guard lock(mutex_);
  return Turn(this, nextTurn_++);
}

MemoryBudget::Lease MemoryBudget::Reserve(std::int64_t bytes, const std::string& path) {
  return NextTurn().Take(bytes, path);
}

MemoryBudget::Lease MemoryBudget::Give(std::uint64_t turn, std::int64_t bytes,
                                       const std::string& path) {
  if (bytes > total_) {
    // Waiting could never make this fit. EndTurn locks mutex_ itself, so it runs before the lock
    // below.
    EndTurn(turn);
    throw UserError(
        Message::OverMemoryBudget,
        path + " (" + MegabytesText(bytes) + "; the budget is " + MegabytesText(total_) + ")");
  }
  std::unique_lock lock(mutex_);
  // Once stopped, a share is still given in its turn if it fits, else the picture is
  // dropped: only the wait for memory ends, the one for the turn is short then.
  const auto fits = [&] { return turn == serving_ && held_ + bytes <= total_; };
  ++waiting_;
  changed_.wait(lock, [&] { return fits() || (stopped_ && turn == serving_); });
  --waiting_;
  const bool given = fits();
  if (given) held_ += bytes;
  // The share is already counted here, so the next turn tests against the new held_.
  EndTurnLocked(turn);
  lock.unlock();
  if (!given) throw PictureNotBegun{};
  return Lease(this, bytes);
}

void MemoryBudget::EndTurn(std::uint64_t turn) {
  const std::lock_guard lock(mutex_);
  EndTurnLocked(turn);
}

void MemoryBudget::EndTurnLocked(std::uint64_t turn) {
  if (turn != serving_) {
    ended_.insert(turn);
    return;
  }
  // With 3 served and 4 and 5 ended early, ending 3 moves serving_ to 6.
  ++serving_;
  while (ended_.erase(serving_) > 0) ++serving_;
  changed_.notify_all();
}

void MemoryBudget::Stop() {
  const std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

void MemoryBudget::GiveBack(std::int64_t bytes) {
  const std::lock_guard lock(mutex_);
  held_ -= bytes;
  changed_.notify_all();
}

std::int64_t MemoryBudget::Held() {
  const std::lock_guard lock(mutex_);
  return held_;
}

int MemoryBudget::Waiting() {
  const std::lock_guard lock(mutex_);
  return waiting_;
}

}  // namespace framara
