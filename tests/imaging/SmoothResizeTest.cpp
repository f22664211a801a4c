#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imaging/PixelBuffer.h"
#include "support/Pictures.h"

namespace framara {
namespace {

using testing::GrayRow;
using testing::MakePicture;
using testing::Memory;
using testing::PaddingIntact;
using testing::RandomPicture;
using testing::RowBytes;

// A picture whose pixels are numbered in scan order (n = y * width + x, blue the low byte of
// n and red the high one), so that a copied pixel tells where it came from.
TPixelBuffer NumberedPicture(int width, int height) {
  return MakePicture(width, height,
                     [width](int x, int y, int b) { return ((y * width + x) >> (8 * b)) & 255; });
}
int PixelNumber(const TPixelGrid& grid, int x, int y) {
  const std::uint8_t* pixel = grid.Rows[y] + 3 * x;
  return pixel[0] | pixel[1] << 8 | pixel[2] << 16;
}
// The source column and row of destination pixel (x, y), copied from a numbered source.
int SourceColumn(const TPixelGrid& grid, int sourceWidth, int x, int y) {
  return PixelNumber(grid, x, y) % sourceWidth;
}
int SourceRow(const TPixelGrid& grid, int sourceWidth, int x, int y) {
  return PixelNumber(grid, x, y) / sourceWidth;
}

TEST(SmoothResizeTest, InterpolatesWithTruncatingFixedPoint) {
  // Column j samples the source at j * (W - 1) / DW, so the last source pixel is never
  // reached, and every fraction is dropped.
  const TPixelBuffer source = GrayRow({0, 255});
  TPixelBuffer destination(4, 1);
  source.SmoothResize(destination);
  EXPECT_EQ(RowBytes(destination, 0), (std::vector<int>{0, 63, 127, 191}));
  for (int b = 1; b < 3; ++b) EXPECT_EQ(RowBytes(destination, 0, b), RowBytes(destination, 0));
}

// Cases where every destination pixel is a copy of one source pixel: fractions of zero in
// SmoothResize, and nearest neighbour in Resize.
TEST(SmoothResizeTest, CopiesTheExpectedSourcePixels) {
  using Operation = void (TPixelBuffer::*)(TPixelBuffer&) const;
  const Operation smooth = &TPixelBuffer::SmoothResize;
  const Operation nearest = &TPixelBuffer::Resize;
  struct Case {
    const char* name;
    Operation resize;
    int width, height, targetWidth, targetHeight;
    std::vector<int> columns;  // source column of each destination column (in row 0)
    std::vector<int> rows;     // source row of each destination row (in column 0)
  };
  const Case cases[] = {
      {"step of two columns", smooth, 5, 1, 2, 1, {0, 2}, {0}},
      {"to one pixel", smooth, 7, 5, 1, 1, {0}, {0}},
      {"wider than 65536", smooth, 70000, 2, 3, 1, {0, 23333, 46666}, {0}},
      {"one column, enlarged", smooth, 1, 3, 4, 7, {0, 0, 0, 0}, {0, 0, 1, 1, 2, 2, 2}},
      {"one column, reduced", smooth, 1, 5, 3, 2, {0, 0, 0}, {0, 2}},
      {"one column, taller than 32767", smooth, 1, 40000, 5, 3, {0, 0, 0, 0, 0}, {0, 13333, 26666}},
      // Factor 2.25: blocks of round(2.75) = 3 pixels at 0, 2, 4, 6 close every gap.
      {"replicate by 2.25", nearest, 4, 1, 9, 1, {0, 0, 1, 1, 2, 2, 3, 3, 3}, {0}},
      {"replicate by 2.5", nearest, 2, 2, 5, 5, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}},
      {"reduce one way", nearest, 3, 1, 2, 2, {0, 1}, {0, 0}},
      {"reduce both ways", nearest, 7, 5, 3, 2, {0, 2, 4}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer source = NumberedPicture(c.width, c.height);
    TPixelBuffer destination(c.targetWidth, c.targetHeight);
    (source.*c.resize)(destination);
    for (int j = 0; j < c.targetWidth; ++j) {
      EXPECT_EQ(SourceColumn(destination, c.width, j, 0), c.columns[j]);
    }
    // Every row made from a one-column source is one colour.
    const int lastColumn = c.width == 1 ? c.targetWidth - 1 : 0;
    for (int i = 0; i < c.targetHeight; ++i) {
      for (int j = 0; j <= lastColumn; ++j) {
        EXPECT_EQ(SourceRow(destination, c.width, j, i), c.rows[i]);
      }
    }
  }
}

TEST(SmoothResizeTest, OneRowSourceGivesEqualRows) {
  const TPixelBuffer source = RandomPicture(9, 1, 7);
  TPixelBuffer destination(13, 4);
  source.SmoothResize(destination);
  const std::vector<std::uint8_t> first(destination.Rows[0], destination.Rows[0] + 39);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(std::vector<std::uint8_t>(destination.Rows[i], destination.Rows[i] + 39), first);
  }
}

TEST(SmoothResizeTest, UniformSourceStaysUniformAndUnchanged) {
  struct Case {
    const char* name;
    int width, height, targetWidth, targetHeight;
  };
  const Case cases[] = {
      {"reduce", 17, 11, 5, 3},   {"enlarge", 3, 2, 23, 9}, {"mixed", 40, 3, 7, 19},
      {"one column", 1, 6, 5, 2}, {"one row", 6, 1, 11, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer source =
        MakePicture(c.width, c.height, [](int, int, int b) { return 251 - 100 * b; });
    const std::vector<std::uint8_t> before = Memory(source);
    TPixelBuffer destination =
        MakePicture(c.targetWidth, c.targetHeight, [](int, int, int) { return 7; });
    source.SmoothResize(destination);
    EXPECT_EQ(Memory(source), before);
    for (int i = 0; i < c.targetHeight; ++i) {
      for (int j = 0; j < c.targetWidth; ++j) {
        for (int b = 0; b < 3; ++b) ASSERT_EQ(destination.Rows[i][3 * j + b], 251 - 100 * b);
      }
    }
    EXPECT_TRUE(PaddingIntact(destination));
  }
}

TEST(SmoothResizeTest, EqualSizeCopiesTheWholeMemory) {
  for (const int width : {1, 6}) {  // the one-column source goes through Resize
    SCOPED_TRACE(width);
    TPixelBuffer source = RandomPicture(width, 4, 3);
    source.Rows[2][source.RowStride - 1] = 0x3C;  // a filler byte of its own
    TPixelBuffer destination(width, 4);
    source.SmoothResize(destination);
    EXPECT_EQ(Memory(destination), Memory(source));
  }
}

// The row-by-row resize against SmoothResize of the whole picture, on odd sizes, heights
// where destination rows share or skip source rows, and one-row sources: rows it skipped are
// never handed over, so a row it needed and skipped would spoil the result. Every source row
// is read or skipped, and a destination row reads at most two new ones.
TEST(SmoothResizeTest, RowByRowGivesTheWholePictureResult) {
  struct Case {
    const char* name;
    int width, height, targetWidth, targetHeight;
  };
  const Case cases[] = {
      {"big reduction", 1999, 1001, 640, 319},
      {"odd reduction", 37, 23, 11, 7},
      {"tall source, few rows", 3, 200, 2, 3},
      {"enlarged, rows repeat", 5, 3, 17, 13},
      {"height only", 10, 10, 10, 4},
      {"width only", 10, 10, 4, 10},
      {"two columns", 2, 5, 3, 9},
      {"one row, enlarged", 9, 1, 13, 4},
      {"one row, reduced", 50, 1, 7, 1},
      {"to one pixel", 7, 5, 1, 1},
      {"equal size", 7, 5, 7, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer source = RandomPicture(c.width, c.height, 11);
    TPixelBuffer expected(c.targetWidth, c.targetHeight);
    source.SmoothResize(expected);
    TPixelBuffer streamed(c.targetWidth, c.targetHeight);
    testing::FillPadding(streamed);
    testing::PictureRows rows(source);
    SmoothResizeRows(c.width, c.height, rows.Source(), streamed);
    for (int i = 0; i < c.targetHeight; ++i) {
      ASSERT_TRUE(
          std::equal(streamed.Rows[i], streamed.Rows[i] + 3 * c.targetWidth, expected.Rows[i]))
          << "row " << i;
    }
    EXPECT_TRUE(PaddingIntact(streamed));
    EXPECT_EQ(rows.Next, c.height);
    EXPECT_LE(rows.RowsRead, 2 * c.targetHeight);
  }
}

TEST(SmoothResizeTest, EmptyDestinationOrSourceWritesNothing) {
  const TPixelBuffer source = RandomPicture(4, 4, 5);
  TPixelBuffer empty(0, 3);
  source.SmoothResize(empty);
  source.Resize(empty);
  const TPixelBuffer emptySource(5, 0);
  TPixelBuffer destination = MakePicture(3, 3, [](int, int, int) { return 9; });
  const std::vector<std::uint8_t> before = Memory(destination);
  emptySource.SmoothResize(destination);
  emptySource.Resize(destination);
  EXPECT_EQ(Memory(destination), before);
}

}  // namespace
}  // namespace framara
