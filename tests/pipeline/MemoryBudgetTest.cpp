// The memory a run's pictures hold at once: shares that wait their turn, a share that can
// never fit, a run that ends while workers wait, and what a picture is reckoned to hold.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "FramedOptions.h"
#include "codec/JpegCodec.h"
#include "common/UserError.h"
#include "pipeline/MemoryBudget.h"
#include "pipeline/PictureMemory.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using namespace std::chrono_literals;

// Waits (at most ten seconds) until `waiting` workers wait for their share.
void AwaitWaiting(MemoryBudget& budget, int waiting) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (budget.Waiting() < waiting && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(budget.Waiting(), waiting);
}

TEST(MemoryBudgetTest, AShareBeyondTheWholeBudgetFailsAtOnceNamingThePicture) {
  MemoryBudget budget(std::int64_t{3} << 20);
  const MemoryBudget::Lease held = budget.Reserve(std::int64_t{2} << 20, "small.jpg");
  try {
    budget.Reserve((std::int64_t{3} << 20) + 1, "big.jpg");
    FAIL() << "the share was given";
  } catch (const UserError& error) {
    EXPECT_STREQ(error.what(),
                 "The picture needs more memory than the run may hold at once: big.jpg (4 MB; "
                 "the budget is 3 MB)");
  }
  EXPECT_EQ(budget.Held(), std::int64_t{2} << 20);
}

// A share waits until one held is given back.
TEST(MemoryBudgetTest, ASharePassingTheBudgetWaitsUntilAnotherIsGivenBack) {
  MemoryBudget budget(100);
  std::optional<MemoryBudget::Lease> first = budget.Reserve(60, "first.jpg");
  std::atomic<bool> given = false;
  std::thread second([&] {
    const MemoryBudget::Lease lease = budget.Reserve(60, "second.jpg");
    given = true;
  });
  AwaitWaiting(budget, 1);
  EXPECT_FALSE(given);
  EXPECT_EQ(budget.Held(), 60);
  first.reset();
  second.join();
  EXPECT_TRUE(given);
  EXPECT_EQ(budget.Held(), 0);
}

// The run hands out the turns in row order, and a worker may ask before the one of an
// earlier row: it waits for that one, even with room to spare. A turn that goes unused (its
// picture failed before it knew its size) passes to the next.
TEST(MemoryBudgetTest, TurnsAreServedInTheOrderHandedOut) {
  MemoryBudget budget(100);
  MemoryBudget::Turn earlier = budget.NextTurn();
  MemoryBudget::Turn later = budget.NextTurn();
  std::int64_t heldWhenGiven = -1;
  std::thread laterWorker([&] {
    const MemoryBudget::Lease lease = later.Take(10, "later.jpg");
    heldWhenGiven = budget.Held();
  });
  AwaitWaiting(budget, 1);
  {
    const MemoryBudget::Lease lease = earlier.Take(30, "earlier.jpg");
    laterWorker.join();
  }
  EXPECT_EQ(heldWhenGiven, 40) << "the later share came after the earlier one";

  std::optional<MemoryBudget::Turn> unused = budget.NextTurn();
  MemoryBudget::Turn next = budget.NextTurn();
  std::thread nextWorker([&] { next.Take(10, "next.jpg"); });
  AwaitWaiting(budget, 1);
  unused.reset();
  nextWorker.join();
  EXPECT_EQ(budget.Held(), 0);
}

TEST(MemoryBudgetTest, AStoppedRunWakesItsWaitersAndGivesOnlyWhatFits) {
  MemoryBudget budget(100);
  const MemoryBudget::Lease held = budget.Reserve(60, "held.jpg");
  bool dropped = false;
  std::thread waiter([&] {
    try {
      budget.Reserve(60, "waiting.jpg");
    } catch (const PictureNotBegun&) {
      dropped = true;
    }
  });
  AwaitWaiting(budget, 1);
  budget.Stop();
  waiter.join();
  EXPECT_TRUE(dropped);
  EXPECT_EQ(budget.Held(), 60);
  EXPECT_NO_THROW(budget.Reserve(30, "fits.jpg"));
  EXPECT_THROW(budget.Reserve(50, "would wait.jpg"), PictureNotBegun);
}

TEST(MemoryBudgetTest, TheDefaultIsAQuarterOfThePhysicalMemory) {
  const std::int64_t physical = std::int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE);
  EXPECT_EQ(MemoryBudgetOf(0), physical / 4);
  EXPECT_EQ(MemoryBudgetOf(-5), physical / 4);
  EXPECT_EQ(MemoryBudgetOf(512), std::int64_t{512} << 20);
}

// What a picture is reckoned to hold, against the bytes of its pixels: the whole picture
// where it is held whole, its coefficients where it has several scans, and only a few rows
// where it is streamed, whatever its size; the encoder's coefficients of the output where it
// makes its tables for it or writes progressive scans.
TEST(PictureHeldBytesTest, CountsWhatEachWayOfFramingHolds) {
  const testing::TempDir dir;
  constexpr int kWidth = 2000, kHeight = 1500;
  const double pixels = 3.0 * kWidth * kHeight;
  const auto plain = [](int x, int y) {
    return testing::Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90};
  };
  testing::WriteTestJpeg(dir.Path("baseline.jpg"), kWidth, kHeight, plain, 90);
  testing::WriteTestJpeg(dir.Path("progressive.jpg"), kWidth, kHeight, plain, 90, false, true);
  struct Case {
    const char* name;
    const char* file;
    int orientation;
    std::function<void(ConversionOptions&)> change;
    double least, most;  // the share of the picture's pixel bytes
  };
  const Case cases[] = {
      {"full size, upright: a few rows", "baseline.jpg", 1, nullptr, 0.0, 0.15},
      {"resized from its rows: a few rows and the resized picture", "baseline.jpg", 1,
       [](ConversionOptions& options) { options.UseAutoResize = true; }, 0.0, 0.3},
      {"sharpened before the resize: whole", "baseline.jpg", 1,
       [](ConversionOptions& options) {
         options.UseAutoResize = options.SharpenBeforeResize = true;
       },
       1.0, 1.3},
      {"turned: whole once", "baseline.jpg", 6, nullptr, 1.0, 1.3},
      {"several scans: every coefficient", "progressive.jpg", 1, nullptr, 1.0, 1.3},
      {"tables made for the output: its coefficients too", "baseline.jpg", 1,
       [](ConversionOptions& options) { options.Tables = HuffmanTables::BySize; }, 2.0, 2.3},
      {"progressive output: its coefficients too", "baseline.jpg", 1,
       [](ConversionOptions& options) { options.Progressive = true; }, 2.0, 2.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionOptions options = testing::FramedOptions();
    options.UseAutoResize = false;
    options.FixedWidth = 640;
    options.Tables = HuffmanTables::Standard;  // the encoder streams, unless a row says otherwise
    if (c.change) c.change(options);
    const JpegDecoder decoder(dir.Path(c.file));
    const double share = PictureHeldBytes(decoder, c.orientation, options) / pixels;
    EXPECT_GE(share, c.least);
    EXPECT_LE(share, c.most);
  }
}

}  // namespace
}  // namespace framara
