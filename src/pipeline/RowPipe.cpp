#include "pipeline/RowPipe.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "imaging/PixelBuffer.h"

namespace framara {
namespace {

constexpr int kWindowRows = 16;
constexpr int kRingWindows = 4;  // 64 rows in flight

// Window `index` of the picture: its first row and its rows, the last one cut to the height.
struct Window {
  std::int64_t Top = 0;
  TPixelGrid Rows;
};

Window WindowOf(TPixelBuffer& slot, std::int64_t index, std::int64_t height) {
  Window window{index * kWindowRows, slot};
  window.Rows.Height =
      static_cast<std::int32_t>(std::min<std::int64_t>(kWindowRows, height - window.Top));
  return window;
}

std::int64_t WindowCount(std::int64_t height) {
  return (height + kWindowRows - 1) / kWindowRows;
}

void PassInTurn(int width, std::int64_t height, const MakeRows& make, const TakeRows& take) {
  TPixelBuffer slot(width, kWindowRows);
  for (std::int64_t index = 0; index < WindowCount(height); ++index) {
    Window window = WindowOf(slot, index, height);
    make(window.Rows, window.Top);
    take(window.Rows);
  }
}

// The ring between the two threads: window i lives in slot i mod kRingWindows; `made` and
// `taken` count the windows each side has finished.
class Ring {
 public:
  Ring(int width, std::int64_t height) : height_(height) {
    for (int i = 0; i < kRingWindows; ++i) slots_.emplace_back(width, kWindowRows);
  }

  // The caller's side: makes every window, waiting while the ring is full.
  void Make(const MakeRows& make) {
    for (std::int64_t index = 0; index < WindowCount(height_); ++index) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || made_ - taken_ < kRingWindows; });
        if (stopped_) return;
      }
      Window window = WindowOf(Slot(index), index, height_);
      make(window.Rows, window.Top);
      const std::lock_guard lock(mutex_);
      ++made_;
      changed_.notify_all();
    }
  }

  // The taking thread: takes every window once made; an exception stops the ring.
  void Take(const TakeRows& take) noexcept {
    try {
      for (std::int64_t index = 0; index < WindowCount(height_); ++index) {
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return stopped_ || made_ > index; });
          if (stopped_) return;
        }
        take(WindowOf(Slot(index), index, height_).Rows);
        const std::lock_guard lock(mutex_);
        ++taken_;
        changed_.notify_all();
      }
    } catch (...) {
      takeFailure_ = std::current_exception();
      Stop();
    }
  }

  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

  // Read once the taking thread has ended.
  std::exception_ptr TakeFailure() const { return takeFailure_; }

 private:
  TPixelBuffer& Slot(std::int64_t index) { return slots_[index % kRingWindows]; }

  const std::int64_t height_;
  std::vector<TPixelBuffer> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t made_ = 0, taken_ = 0;
  bool stopped_ = false;
  std::exception_ptr takeFailure_;
};

void PassOverlapped(int width, std::int64_t height, const MakeRows& make, const TakeRows& take,
                    const ThreadStarter& start) {
  Ring ring(width, height);
  std::thread taker;
  try {
    taker = start([&] { ring.Take(take); });
  } catch (const std::system_error&) {
    // No thread to take the rows: they are passed in turn on this one.
    PassInTurn(width, height, make, take);
    return;
  }
  try {
    ring.Make(make);
  } catch (...) {
    ring.Stop();
    taker.join();
    throw;
  }
  taker.join();
  if (ring.TakeFailure()) std::rethrow_exception(ring.TakeFailure());
}

}  // namespace

void PassRows(int width, std::int64_t height, bool overlap, const MakeRows& make,
              const TakeRows& take, const ThreadStarter& start) {
  if (height <= 0) return;
  // A picture the ring holds whole gains nothing from a second thread but its start.
  if (overlap && height > kRingWindows * kWindowRows) {
    PassOverlapped(width, height, make, take, start);
  } else {
    PassInTurn(width, height, make, take);
  }
}

}  // namespace framara
