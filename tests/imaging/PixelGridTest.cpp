/*
 * Checks the integer clamps, the byte order of a packed colour, and how a pixel buffer lays out,
 * copies, moves and draws its memory. Where a test runs a table of cases, SCOPED_TRACE adds the
 * case name to a failure. Pictures from MakePicture carry a sentinel in the filler bytes at the
 * end of a row, so the copy and draw tests cover those bytes as well as the pixels.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>

#include "imaging/PixelBuffer.h"
#include "imaging/PixelGrid.h"
#include "support/Pictures.h"

#if defined(__SANITIZE_ADDRESS__)
// Let a failed giant allocation return null under AddressSanitizer, as it does without it,
// so that the out-of-memory path can be tested.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
#endif

namespace framara {
namespace {

using testing::MakePicture;
using testing::Memory;
using testing::PaddingIntact;

TEST(PixelGridTest, ClampingFunctions) {
  struct Case {
    const char* name;
    int value, min, max, trimmed;
  };
  // Crossed bounds show which test comes first: 5 is above the maximum 3 and gives 3 at once,
  // while 1 is not above 3, goes on to the minimum 7 and gives 7.
  const Case cases[] = {
      {"below", -3, 0, 9, 0},
      {"above", 12, 0, 9, 9},
      {"inside", 4, 0, 9, 4},
      {"upper bound tested first", 5, 7, 3, 3},
      {"below crossed bounds", 1, 7, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimInt(c.value, c.min, c.max), c.trimmed);
  }
  EXPECT_EQ(IntToByte(256), 255);
  EXPECT_EQ(IntToByte(255), 255);
  EXPECT_EQ(IntToByte(-1), 0);
  EXPECT_EQ(IntToByte(0), 0);
  EXPECT_EQ(IntToByte(INT_MIN), 0);
  EXPECT_EQ(IntToByte(128), 128);
}

TEST(PixelGridTest, FrgbStoresBlueGreenRed) {
  const TPixel pixel = FRGB(1, 2, 3);
  std::uint8_t bytes[3];
  std::memcpy(bytes, &pixel, 3);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 1);
}

TEST(PixelBufferTest, RowLayout) {
  struct Case {
    const char* name;
    int width, height;
    int rowFill, rowStride;
    std::int64_t dataSize;
  };
  // A row of 3 * width bytes is filled up to a multiple of 4: width 5 gives 15 + 1 = 16 bytes, and
  // three rows give 48. Negative sides count as 0.
  const Case cases[] = {
      {"1x1", 1, 1, 1, 4, 4},      {"1 wide", 1, 3, 1, 4, 12},    {"2 wide", 2, 3, 2, 8, 24},
      {"3 wide", 3, 3, 3, 12, 36}, {"4 wide", 4, 3, 0, 12, 36},   {"5 wide", 5, 3, 1, 16, 48},
      {"no rows", 7, 0, 3, 24, 0}, {"no columns", 0, 2, 0, 0, 0}, {"negative", -4, -2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer buffer(c.width, c.height);
    EXPECT_EQ(buffer.RowFill, c.rowFill);
    EXPECT_EQ(buffer.RowStride, c.rowStride);
    EXPECT_EQ(buffer.DataSize, c.dataSize);
    ASSERT_NE(buffer.PixelData, nullptr);
    for (int y = 0; y < buffer.Height; ++y) {
      EXPECT_EQ(buffer.Rows[y], buffer.PixelData + y * c.rowStride);
    }
    for (std::uint8_t byte : Memory(buffer)) EXPECT_EQ(byte, 0);
  }
}

TEST(PixelBufferTest, UnallocatableBufferThrowsBadAlloc) {
  // A row too long for the 32-bit stride. Then pixel memory of about 4 EiB: more than the
  // address space of any 64-bit Linux process (128 TiB, or 64 PiB with five-level page
  // tables), so that no overcommit setting lets the mapping succeed.
  EXPECT_THROW(TPixelBuffer(INT_MAX, 1), std::bad_alloc);
  // The stride still fits here, 3 * 700,000,000 being below INT_MAX, so the allocation itself has
  // to fail.
  EXPECT_THROW(TPixelBuffer(700'000'000, INT_MAX), std::bad_alloc);
}

TEST(PixelBufferTest, CopyOfAGridTakesEveryByteIncludingFiller) {
  const TPixelBuffer original =
      MakePicture(5, 3, [](int x, int y, int b) { return 40 * y + 7 * x + b; });
  // The cast selects the constructor that takes a plain grid.
  const TPixelBuffer copy(static_cast<const TPixelGrid&>(original));
  EXPECT_EQ(copy.Width, 5);
  EXPECT_EQ(copy.Height, 3);
  EXPECT_NE(copy.PixelData, original.PixelData);
  EXPECT_EQ(Memory(copy), Memory(original));
}

TEST(PixelBufferTest, MoveHandsOverThePixels) {
  TPixelBuffer source = MakePicture(3, 2, [](int x, int y, int) { return x + 10 * y; });
  const std::uint8_t* pixels = source.PixelData;
  TPixelBuffer target(1, 1);
  target = std::move(source);
  EXPECT_EQ(target.PixelData, pixels);
  // Three pixels take 9 bytes plus 3 of filler, so row 1 starts at byte 12. Its byte 3 is the blue
  // of pixel (1, 1): 1 + 10 = 11.
  EXPECT_EQ(target.Rows[1], pixels + 12);
  EXPECT_EQ(target.Rows[1][3], 11);
  EXPECT_EQ(source.Width, 0);
  EXPECT_EQ(source.Rows, nullptr);
  const TPixelBuffer moved(std::move(target));
  EXPECT_EQ(moved.Rows[1][3], 11);
  EXPECT_EQ(target.DataSize, 0);
}

TEST(PixelBufferTest, DrawCopiesWithClipping) {
  struct Case {
    const char* name;
    int x, y;
  };
  const Case cases[] = {
      {"origin", 0, 0},
      {"inside", 2, 1},
      {"clipped left and top", -2, -1},
      {"clipped right and bottom", 4, 3},
      {"wholly outside", 9, 0},
      {"far negative", INT_MIN, 0},
  };
  const TPixelBuffer picture =
      MakePicture(3, 2, [](int x, int y, int b) { return 1 + 30 * y + 10 * x + b; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer target = MakePicture(6, 4, [](int, int, int) { return 200; });
    picture.Draw(target, c.x, c.y);
    for (int ty = 0; ty < target.Height; ++ty) {
      for (int tx = 0; tx < target.Width; ++tx) {
        // The leading 0LL makes the sum 64-bit: with x = INT_MIN, 0 - x is 2147483648, which an
        // int cannot hold. At (-2, -1), target pixel (0, 0) maps to source pixel (2, 1).
        const long long sx = 0LL + tx - c.x;
        const long long sy = 0LL + ty - c.y;
        const bool covered = sx >= 0 && sx < picture.Width && sy >= 0 && sy < picture.Height;
        for (int b = 0; b < 3; ++b) {
          // Source bytes run from 1 to 53, so none can pass for the background of 200.
          const int expected = covered ? picture.Rows[sy][3 * sx + b] : 200;
          EXPECT_EQ(target.Rows[ty][3 * tx + b], expected) << tx << "," << ty;
        }
      }
    }
    EXPECT_TRUE(PaddingIntact(target));
  }
}

}  // namespace
}  // namespace framara
