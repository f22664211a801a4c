// A system that gives fewer threads than asked for: the pool runs with those it got, or on the
// caller's own thread, and the rows of a picture pass on one thread; nothing is lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "pipeline/RowPipe.h"
#include "pipeline/WorkerPool.h"

namespace framara {
namespace {

// Starts `threads` threads, then refuses as a system at its thread limit does.
ThreadStarter GivingOnly(int threads) {
  return [left = std::make_shared<int>(threads)](std::function<void()> body) {
    if ((*left)-- <= 0)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  };
}

TEST(ThreadShortageTest, ThePoolRunsEveryTaskOnTheThreadsItGot) {
  struct Case {
    const char* name;
    int given;
  };
  const Case cases[] = {{"none: the caller's thread", 0}, {"one", 1}, {"three of five", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::future<std::thread::id>> results;
    {
      WorkerPool pool(5, GivingOnly(c.given));
      EXPECT_EQ(pool.StartedThreads(), c.given);
      EXPECT_EQ(pool.Workers(), std::max(1, c.given));
      for (int task = 0; task < 20; ++task) {
        results.push_back(pool.Submit([] { return std::this_thread::get_id(); }));
      }
    }
    for (std::future<std::thread::id>& result : results) {
      ASSERT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
      EXPECT_EQ(result.get() == caller, c.given == 0);
    }
  }
}

// The rows a picture's maker makes reach the taker in order, on the maker's thread when no
// second thread can be had.
TEST(ThreadShortageTest, RowsPassInTurnWhenTheTakingThreadCannotStart) {
  constexpr int kWidth = 5;
  constexpr std::int64_t kHeight = 300;  // taller than the ring, so a thread is asked for
  for (const int given : {0, 1}) {
    SCOPED_TRACE(given ? "a thread to take" : "no thread to take");
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> taken;
    bool takenElsewhere = false;
    const MakeRows make = [](TPixelGrid& rows, std::int64_t top) {
      for (int row = 0; row < rows.Height; ++row)
        rows.Rows[row][0] = static_cast<std::uint8_t>(top + row);
    };
    const TakeRows take = [&](const TPixelGrid& rows) {
      takenElsewhere = takenElsewhere || std::this_thread::get_id() != caller;
      for (int row = 0; row < rows.Height; ++row) taken.push_back(rows.Rows[row][0]);
    };
    PassRows(kWidth, kHeight, true, make, take, GivingOnly(given));
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(kHeight));
    for (int row = 0; row < kHeight; ++row) EXPECT_EQ(taken[row], row & 0xFF);
    EXPECT_EQ(takenElsewhere, given == 1);
  }
}

}  // namespace
}  // namespace framara
