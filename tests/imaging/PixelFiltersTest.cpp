#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "imaging/PixelFilters.h"
#include "imaging/PixelGrid.h"
#include "support/Pictures.h"

namespace framara {
namespace {

using testing::MakePicture;
using testing::Memory;
using testing::PaddingIntact;
using testing::RandomPicture;
using testing::RowBytes;

// Plain filters written straight from their rules, with no regard for speed: every sample is
// clamped with TrimInt and read from the buffer at the moment the pixel is computed.
void ReferenceSharpen(TPixelGrid& grid, int amount) {
  for (int y = 0; y < grid.Height; ++y) {
    for (int x = 0; x < grid.Width; ++x) {
      // Positions outside the picture fall back to its edge pixel. A negative amount only swaps
      // the two outer positions.
      const int rows[3] = {TrimInt(y - amount, 0, grid.Height - 1), y,
                           TrimInt(y + amount, 0, grid.Height - 1)};
      const int columns[3] = {TrimInt(x - amount, 0, grid.Width - 1), x,
                              TrimInt(x + amount, 0, grid.Width - 1)};
      int samples[3][3][3];
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          for (int b = 0; b < 3; ++b) samples[r][c][b] = grid.Rows[rows[r]][3 * columns[c] + b];
        }
      }
      for (int b = 0; b < 3; ++b) {
        const int centre = samples[1][1][b];
        // Starting at minus the centre leaves the eight neighbours once all nine samples are
        // added.
        int others = -centre;
        for (int r = 0; r < 3; ++r) {
          for (int c = 0; c < 3; ++c) others += samples[r][c][b];
        }
        // The weights add up to one: 256 less 8 times 16 is 128, so an area of one colour keeps
        // its value. The division drops the fraction before the clamp, and a lone 255 among zeros
        // gives 510, which is cut to 255.
        grid.Rows[y][3 * x + b] = IntToByte((256 * centre - 16 * others) / 128);
      }
    }
  }
}

void ReferenceSplitBlur(TPixelGrid& grid, int amount) {
  for (int y = 0; y < grid.Height; ++y) {
    for (int x = 0; x < grid.Width; ++x) {
      const std::uint8_t* below = grid.Rows[TrimInt(y + amount, 0, grid.Height - 1)];
      const std::uint8_t* above = grid.Rows[TrimInt(y - amount, 0, grid.Height - 1)];
      const int right = 3 * TrimInt(x + amount, 0, grid.Width - 1);
      const int left = 3 * TrimInt(x - amount, 0, grid.Width - 1);
      for (int b = 0; b < 3; ++b) {
        // Four bytes sum to 1020 at most, and a quarter of that is 255, so no clamp is needed.
        // With an amount of 0 all four samples are the pixel itself and it keeps its value.
        grid.Rows[y][3 * x + b] = static_cast<std::uint8_t>(
            (below[right + b] + above[right + b] + below[left + b] + above[left + b]) >> 2);
      }
    }
  }
}

void ReferenceGaussianBlur(TPixelGrid& grid, int amount) {
  // The distance shrinks by one each pass: an amount of 3 blurs at 3, 2 and 1, each pass working
  // on the result of the one before. Zero or less runs no pass.
  for (int pass = amount; pass >= 1; --pass) ReferenceSplitBlur(grid, pass);
}

// The partner pixel is taken from the picture as it was before the filter.
void ReferenceEmboss(TPixelGrid& grid) {
  const TPixelBuffer before(grid);
  for (int y = 0; y < grid.Height; ++y) {
    for (int x = 0; x < grid.Width; ++x) {
      // At the right and bottom edges the partner is clamped, so the last pixel is its own
      // partner. Elsewhere it lies later in scan order, which lets a forward walk in place match
      // this copy.
      const std::uint8_t* partner =
          before.Rows[std::min(y + 1, grid.Height - 1)] + 3 * std::min(x + 1, grid.Width - 1);
      for (int b = 0; b < 3; ++b) {
        std::uint8_t& byte = grid.Rows[y][3 * x + b];
        byte = static_cast<std::uint8_t>((byte + (255 - partner[b])) >> 1);
      }
    }
  }
}

void ReferenceInvert(TPixelGrid& grid) {
  for (int y = 0; y < grid.Height; ++y) {
    // The bound is the pixel bytes of the row, not its stride, so the filler after them stays
    // untouched.
    for (int i = 0; i < 3 * grid.Width; ++i) grid.Rows[y][i] = 255 - grid.Rows[y][i];
  }
}

// Each byte against the 1 2 1 by 1 2 1 blur of an unchanged copy, the change rounded to the
// nearest with halves away from zero.
void ReferenceUnsharpMask(TPixelGrid& grid, int amount) {
  amount = TrimInt(amount, 0, 100);
  const TPixelBuffer original(grid);
  const int weights[] = {1, 2, 1};
  for (int y = 0; y < grid.Height; ++y) {
    for (int x = 0; x < grid.Width; ++x) {
      for (int b = 0; b < 3; ++b) {
        int blurred16 = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int sy = TrimInt(y + dy, 0, grid.Height - 1);
            const int sx = TrimInt(x + dx, 0, grid.Width - 1);
            blurred16 += weights[dy + 1] * weights[dx + 1] * original.Rows[sy][3 * sx + b];
          }
        }
        const int value = original.Rows[y][3 * x + b];
        const double change = amount * (16.0 * value - blurred16) / 1600.0;
        const int rounded =
            static_cast<int>(change < 0 ? -std::floor(-change + 0.5) : std::floor(change + 0.5));
        grid.Rows[y][3 * x + b] = IntToByte(value + rounded);
      }
    }
  }
}

using Filter = std::function<void(TPixelGrid&)>;

struct FilterPair {
  const char* name;
  Filter filter, reference;
};

// Every filter with the amount bound, against its reference.
std::vector<FilterPair> FiltersWithAmount(int amount) {
  return {
      {"Sharpen", [=](TPixelGrid& g) { Sharpen(g, amount); },
       [=](TPixelGrid& g) { ReferenceSharpen(g, amount); }},
      {"SplitBlur", [=](TPixelGrid& g) { SplitBlur(g, amount); },
       [=](TPixelGrid& g) { ReferenceSplitBlur(g, amount); }},
      {"GaussianBlur", [=](TPixelGrid& g) { GaussianBlur(g, amount); },
       [=](TPixelGrid& g) { ReferenceGaussianBlur(g, amount); }},
      {"UnsharpMask", [=](TPixelGrid& g) { UnsharpMask(g, amount); },
       [=](TPixelGrid& g) { ReferenceUnsharpMask(g, amount); }},
      {"Emboss", Emboss, ReferenceEmboss},
      {"Invert", Invert, ReferenceInvert},
  };
}

// Odd sizes, one-pixel rows and columns, and amounts beyond the picture and below zero; the
// whole pixel memory is compared, so a byte written into the padding fails too, and a byte
// read from it spoils a result.
TEST(PixelFiltersTest, MatchReferenceOnRandomPictures) {
  const int sizes[][2] = {{1, 1}, {1, 6},  {7, 1},   {2, 3}, {3, 2},
                          {5, 7}, {13, 9}, {37, 23}, {66, 5}};
  const int amounts[] = {1, 2, 3, 5, 40, 100, 250, -2};
  unsigned seed = 1;
  for (const auto& [width, height] : sizes) {
    for (const int amount : amounts) {
      for (const FilterPair& pair : FiltersWithAmount(amount)) {
        SCOPED_TRACE(::testing::Message()
                     << pair.name << " " << amount << " on " << width << "x" << height);
        TPixelBuffer picture = RandomPicture(width, height, ++seed);
        TPixelBuffer expected(static_cast<const TPixelGrid&>(picture));
        pair.filter(picture);
        pair.reference(expected);
        ASSERT_EQ(Memory(picture), Memory(expected));
        ASSERT_TRUE(PaddingIntact(picture));
      }
    }
  }
}

// Small pictures whose in-place results are known by hand; in each, reading the samples
// from an unchanged copy would give other bytes.
TEST(PixelFiltersTest, WorkedExamples) {
  struct Case {
    const char* name;
    Filter filter;
    int width, height;
    std::vector<int> input, expected;  // gray levels in scan order
  };
  // For the first case the left pixel has neighbours summing to 550, so (12800 - 8800) / 128 gives
  // 31. The middle then reads that 31, not 50: (25600 - 16 * 893) / 128 gives 88. In the blur, 0
  // becomes 200 / 4 = 50, and the middle takes (2 * 200 + 2 * 50) / 4 = 125.
  const Case cases[] = {
      {"Sharpen reads its own left result",
       [](TPixelGrid& g) { Sharpen(g, 1); },
       3,
       1,
       {50, 100, 200},
       {31, 88, 242}},
      {"Sharpen cuts to 255",
       [](TPixelGrid& g) { Sharpen(g, 1); },
       3,
       3,
       {0, 0, 0, 0, 255, 0, 0, 0, 0},
       {0, 0, 0, 0, 255, 0, 0, 0, 0}},
      {"SplitBlur reads its own left result",
       [](TPixelGrid& g) { SplitBlur(g, 1); },
       3,
       1,
       {0, 100, 200},
       {50, 125, 162}},
      {"Emboss against the lower right",
       Emboss,
       3,
       2,
       {10, 20, 30, 40, 50, 60},
       {107, 107, 112, 122, 122, 127}},
      {"Emboss of one pixel", Emboss, 1, 1, {200}, {127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer picture =
        MakePicture(c.width, c.height, [&](int x, int y, int) { return c.input[y * c.width + x]; });
    c.filter(picture);
    std::vector<int> result;
    for (int y = 0; y < c.height; ++y) {
      // The input is gray, so the three channels must stay equal; only then does one channel stand
      // for the whole row.
      for (int b = 1; b < 3; ++b) EXPECT_EQ(RowBytes(picture, y, b), RowBytes(picture, y, 0));
      const std::vector<int> row = RowBytes(picture, y);
      result.insert(result.end(), row.begin(), row.end());
    }
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(PaddingIntact(picture));
  }
}

TEST(PixelFiltersTest, NeutralAmountsAndDoubleInvertKeepThePicture) {
  const std::pair<const char*, Filter> cases[] = {
      {"Sharpen 0", [](TPixelGrid& g) { Sharpen(g, 0); }},
      {"SplitBlur 0", [](TPixelGrid& g) { SplitBlur(g, 0); }},
      {"GaussianBlur 0", [](TPixelGrid& g) { GaussianBlur(g, 0); }},
      {"GaussianBlur -3", [](TPixelGrid& g) { GaussianBlur(g, -3); }},
      {"UnsharpMask 0", [](TPixelGrid& g) { UnsharpMask(g, 0); }},
      {"Invert twice", [](TPixelGrid& g) { Invert(g), Invert(g); }},
  };
  for (const auto& [name, filter] : cases) {
    SCOPED_TRACE(name);
    TPixelBuffer picture = RandomPicture(11, 6, 42);
    const std::vector<std::uint8_t> before = Memory(picture);
    filter(picture);
    EXPECT_EQ(Memory(picture), before);
  }
}

TEST(PixelFiltersTest, UniformPictureStaysUniform) {
  for (const int amount : {1, 4, 30}) {
    for (const FilterPair& pair : FiltersWithAmount(amount)) {
      // These two change even a uniform picture: Emboss turns every byte into 255 >> 1 = 127, and
      // Invert into 255 minus itself. The names are compared as strings because two char pointers
      // would compare addresses.
      if (pair.name == std::string("Emboss") || pair.name == std::string("Invert")) continue;
      SCOPED_TRACE(::testing::Message() << pair.name << " " << amount);
      // The channels hold 30, 130 and 230, so a filter that mixed them would show.
      TPixelBuffer picture = MakePicture(9, 7, [](int, int, int b) { return 30 + 100 * b; });
      const std::vector<std::uint8_t> before = Memory(picture);
      pair.filter(picture);
      EXPECT_EQ(Memory(picture), before);
    }
  }
}

// The sharpen after the resize steepens an edge: the step between the two sides grows, with
// a dark and a light rim, and more for a larger amount; the flat parts stay as they were.
TEST(PixelFiltersTest, UnsharpMaskRaisesTheContrastOfAnEdge) {
  const auto edge = [] {
    return MakePicture(8, 3, [](int x, int, int) { return x < 4 ? 80 : 160; });
  };
  int previousStep = 80;
  for (const int amount : {20, 60, 100}) {
    SCOPED_TRACE(amount);
    TPixelBuffer picture = edge();
    UnsharpMask(picture, amount);
    const std::vector<int> row = RowBytes(picture, 1);
    EXPECT_LT(row[3], 80);
    EXPECT_GT(row[4], 160);
    EXPECT_GT(row[4] - row[3], previousStep);
    previousStep = row[4] - row[3];
    EXPECT_EQ(row[0], 80);
    EXPECT_EQ(row[7], 160);
    EXPECT_TRUE(PaddingIntact(picture));
  }
}

}  // namespace
}  // namespace framara
