#include "pipeline/MemoryBudget.h"

#include <unistd.h>

#include <utility>

#include "common/UserError.h"

namespace framara {
namespace {

constexpr std::int64_t kMebibyte = std::int64_t{1} << 20;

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
  if (budget_) std::exchange(budget_, nullptr)->GiveBack(bytes_);
}

MemoryBudget::Lease MemoryBudget::Reserve(std::int64_t bytes, const std::string& path) {
  if (bytes > total_) {
    throw UserError(
        Message::OverMemoryBudget,
        path + " (" + MegabytesText(bytes) + "; the budget is " + MegabytesText(total_) + ")");
  }
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = nextTicket_++;
  // Once stopped, turns no longer count: what fits at once is still given.
  const auto fits = [&] { return (stopped_ || ticket == serving_) && held_ + bytes <= total_; };
  changed_.wait(lock, [&] { return stopped_ || fits(); });
  if (!fits()) throw PictureNotBegun{};
  held_ += bytes;
  ++serving_;
  changed_.notify_all();
  return Lease(this, bytes);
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
  return static_cast<int>(nextTicket_ - serving_);
}

}  // namespace framara
