#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "imaging/PixelBuffer.h"
#include "imaging/Resample.h"
#include "support/Pictures.h"

namespace framara {
namespace {

using testing::MakePicture;
using testing::Memory;
using testing::PaddingIntact;
using testing::PictureRows;
using testing::RandomPicture;

// A picture of the target size whose bytes are all 7 and whose padding is the sentinel.
TPixelBuffer Blank(int width, int height) {
  return MakePicture(width, height, [](int, int, int) { return 7; });
}

double Lanczos3(double x) {
  const auto sinc = [](double t) {
    return t == 0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
  };
  return std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0.0;
}

// weights[i][n]: the share of source sample n in output sample i, over the whole axis. Centres
// map onto centres, the kernel widens with the reduction, and the taps inside the picture are
// scaled to sum to one.
std::vector<std::vector<double>> AxisWeights(int sourceSize, int targetSize) {
  const double ratio = double(sourceSize) / targetSize;
  const double scale = std::max(1.0, ratio);
  std::vector<std::vector<double>> weights(targetSize, std::vector<double>(sourceSize));
  for (int i = 0; i < targetSize; ++i) {
    double sum = 0;
    for (int n = 0; n < sourceSize; ++n) {
      weights[i][n] = Lanczos3((n + 0.5 - (i + 0.5) * ratio) / scale);
      sum += weights[i][n];
    }
    for (double& weight : weights[i]) weight /= sum;
  }
  return weights;
}

// The resize in double precision: rows first, each horizontal result clamped to 0..255, then
// columns, rounded to the nearest byte.
TPixelBuffer ReferenceResize(const TPixelGrid& source, int width, int height) {
  const auto across = AxisWeights(source.Width, width);
  const auto down = AxisWeights(source.Height, height);
  std::vector<std::vector<double>> rows(source.Height, std::vector<double>(3 * width));
  for (int y = 0; y < source.Height; ++y) {
    for (int i = 0; i < 3 * width; ++i) {
      double sum = 0;
      for (int n = 0; n < source.Width; ++n) {
        sum += across[i / 3][n] * source.Rows[y][3 * n + i % 3];
      }
      rows[y][i] = std::clamp(sum, 0.0, 255.0);
    }
  }
  return MakePicture(width, height, [&](int x, int y, int b) {
    double sum = 0;
    for (int m = 0; m < source.Height; ++m) sum += down[y][m] * rows[m][3 * x + b];
    return static_cast<int>(std::clamp(std::lround(sum), 0L, 255L));
  });
}

struct SizeCase {
  const char* name;
  int width, height, targetWidth, targetHeight;
};
const SizeCase kSizes[] = {
    {"reduce by odd factors", 37, 23, 11, 7},
    {"reduce by more than the support", 151, 97, 9, 5},
    {"reduce by 2.3, many pixels", 150, 46, 65, 20},
    {"enlarge", 5, 4, 17, 13},
    {"reduce one way, enlarge the other", 40, 3, 7, 19},
    {"one pixel wide and high source", 1, 1, 6, 5},
    {"one pixel wide source", 1, 9, 4, 5},
    {"two pixels wide and high source", 2, 2, 7, 5},
    {"two pixels high source", 13, 2, 6, 3},
    {"to one pixel", 13, 11, 1, 1},
    {"to two pixels", 9, 17, 2, 2},
    {"to one row", 12, 8, 5, 1},
    {"same size", 10, 6, 10, 6},
};

TEST(LanczosResizeTest, MatchesTheDoublePrecisionFilterWithinOneLevel) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer source = RandomPicture(c.width, c.height, c.width * 100 + c.height);
    TPixelBuffer destination = Blank(c.targetWidth, c.targetHeight);
    LanczosResize(source, destination);
    const TPixelBuffer expected = ReferenceResize(source, c.targetWidth, c.targetHeight);
    int worst = 0;
    for (int y = 0; y < c.targetHeight; ++y) {
      for (int i = 0; i < 3 * c.targetWidth; ++i) {
        worst = std::max(worst, std::abs(destination.Rows[y][i] - expected.Rows[y][i]));
      }
    }
    EXPECT_LE(worst, 1);
    EXPECT_TRUE(PaddingIntact(destination));
  }
}

// The row-by-row resize, reading every row once, and the portable code give the same bytes as
// LanczosResize.
TEST(LanczosResizeTest, EveryPathGivesTheSameBytes) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer source = RandomPicture(c.width, c.height, 5);
    TPixelBuffer whole = Blank(c.targetWidth, c.targetHeight);
    LanczosResize(source, whole);
    TPixelBuffer streamed = Blank(c.targetWidth, c.targetHeight);
    PictureRows rows(source);
    LanczosResizeRows(c.width, c.height, rows.Source(), streamed);
    EXPECT_EQ(Memory(streamed), Memory(whole));
    EXPECT_EQ(rows.RowsRead, c.height);
    TPixelBuffer portable = Blank(c.targetWidth, c.targetHeight);
    LanczosResizePortable(source, portable);
    EXPECT_EQ(Memory(portable), Memory(whole));
  }
}

TEST(LanczosResizeTest, ConstantPictureStaysExactlyConstant) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer source =
        MakePicture(c.width, c.height, [](int, int, int b) { return b == 2 ? 255 : 3 + 90 * b; });
    TPixelBuffer destination = Blank(c.targetWidth, c.targetHeight);
    LanczosResize(source, destination);
    const TPixelBuffer expected = MakePicture(
        c.targetWidth, c.targetHeight, [](int, int, int b) { return b == 2 ? 255 : 3 + 90 * b; });
    EXPECT_EQ(Memory(destination), Memory(expected));
  }
}

// A mirrored source gives the mirrored result: the centres of both pictures line up, where a
// mapping of pixel corners would shift the result by half a pixel towards one side.
TEST(LanczosResizeTest, MirroredSourceGivesTheMirroredResult) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer source = RandomPicture(c.width, c.height, 9);
    const TPixelBuffer mirrored = MakePicture(c.width, c.height, [&](int x, int y, int b) {
      return source.Rows[c.height - 1 - y][3 * (c.width - 1 - x) + b];
    });
    TPixelBuffer result = Blank(c.targetWidth, c.targetHeight);
    TPixelBuffer mirroredResult = Blank(c.targetWidth, c.targetHeight);
    LanczosResize(source, result);
    LanczosResize(mirrored, mirroredResult);
    int worst = 0;
    for (int y = 0; y < c.targetHeight; ++y) {
      for (int x = 0; x < c.targetWidth; ++x) {
        for (int b = 0; b < 3; ++b) {
          const int back =
              mirroredResult.Rows[c.targetHeight - 1 - y][3 * (c.targetWidth - 1 - x) + b];
          worst = std::max(worst, std::abs(result.Rows[y][3 * x + b] - back));
        }
      }
    }
    EXPECT_LE(worst, 1);
  }
}

// A one-pixel line on a mid-gray ground (so that no lobe is clamped) keeps its energy: the
// excess over the ground, summed across the line, is the line's scaled by the reduction, within
// the rounding of a few bytes; for a line down the picture (the horizontal pass) and across it
// (the vertical pass).
TEST(LanczosResizeTest, OnePixelLineKeepsItsEnergy) {
  struct Case {
    const char* name;
    int size, targetSize, line;
  };
  const Case cases[] = {
      {"reduce by 4", 64, 16, 30},   {"reduce by 2.7", 81, 30, 41}, {"reduce by 9.4", 300, 32, 151},
      {"enlarge by 2.5", 12, 30, 5}, {"enlarge by 3.7", 10, 37, 4},
  };
  constexpr int kGround = 100, kLine = 200, kLength = 3;
  for (const Case& c : cases) {
    for (const bool down : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (down ? ", line down" : ", line across"));
      // (along, across) -> (x, y): the line runs along the picture's length.
      const auto x = [down](int along, int across) { return down ? across : along; };
      const auto y = [down](int along, int across) { return down ? along : across; };
      const TPixelBuffer source = MakePicture(
          x(kLength, c.size), y(kLength, c.size),
          [&](int px, int py, int) { return (down ? px : py) == c.line ? kLine : kGround; });
      TPixelBuffer destination = Blank(x(kLength, c.targetSize), y(kLength, c.targetSize));
      LanczosResize(source, destination);
      for (int along = 0; along < kLength; ++along) {
        double excess = 0;
        for (int across = 0; across < c.targetSize; ++across) {
          excess += destination.Rows[y(along, across)][3 * x(along, across) + 1] - kGround;
        }
        EXPECT_NEAR(excess, double{kLine - kGround} * c.targetSize / c.size, 2);
      }
    }
  }
}

}  // namespace
}  // namespace framara
