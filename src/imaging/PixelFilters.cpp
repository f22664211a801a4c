#include "imaging/PixelFilters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace framara {

namespace {

// The sample sets of Sharpen and SplitBlur are symmetric in the sign of the amount, and a
// distance beyond the picture clamps to its edge, so each axis needs at most its own size.
int SampleDistance(int amount, int size) {
  return static_cast<int>(std::min<long long>(std::llabs(amount), size));
}

// The row `distance` rows above or below row y, clamped to the picture.
std::uint8_t* RowAbove(const TPixelGrid& grid, int y, int distance) {
  return grid.Rows[std::max<long long>(0LL + y - distance, 0)];
}
std::uint8_t* RowBelow(const TPixelGrid& grid, int y, int distance) {
  return grid.Rows[std::min<long long>(0LL + y + distance, grid.Height - 1)];
}

// Calls visit(i, left, right) for every byte i of a row of `width` pixels in scan order;
// left and right are the same byte of the pixels `distance` columns to the left and right,
// clamped to the row. The unclamped middle of the row runs as one plain loop over bytes with
// fixed offsets, which the compiler vectorises where the visit allows it.
template <typename Visit>
void ForEachByte(int width, int distance, Visit visit) {
  const int interiorBegin = std::min(distance, width);
  const int interiorEnd = std::max(width - distance, interiorBegin);
  const auto visitClamped = [&](int x) {
    const int left = 3 * std::max(x - distance, 0);
    const int right = 3 * std::min(x + distance, width - 1);
    for (int byte = 0; byte < 3; ++byte) visit(3 * x + byte, left + byte, right + byte);
  };
  for (int x = 0; x < interiorBegin; ++x) visitClamped(x);
  const int offset = 3 * distance;
  for (int i = 3 * interiorBegin; i < 3 * interiorEnd; ++i) visit(i, i - offset, i + offset);
  for (int x = interiorEnd; x < width; ++x) visitClamped(x);
}

// The sharpened byte for u = 16 * centre - (sum of the eight samples): the truncating
// division of 16 * u by 128, cut to 0 .. 255. A floor shift gives the same byte, because
// every negative u ends as 0 either way.
std::uint8_t SharpenedByte(int u) {
  return static_cast<std::uint8_t>(std::clamp(u >> 3, 0, 255));
}

// Eight 16-bit lanes, of which a pixel uses the first three; the arrays a pixel's lanes are
// loaded from or stored to have room for the five lanes beyond the last pixel.
using Lanes = std::int16_t __attribute__((vector_size(16)));
constexpr int kSpareLanes = 5;

// The serial pass of Sharpen for a distance of one column in a row whose only left sample
// is the middle one: the three bytes of a pixel move together through one short chain of
// vector operations, the left result stays in a register. `base` holds the first pass's
// values; the results go to `results` and from there into the row.
void SharpenRowByLeftNeighbour(std::uint8_t* row, const std::int16_t* base, std::int16_t* results,
                               int width) {
  Lanes left = {row[0], row[1], row[2]};  // the first pixel is its own left sample
  for (int x = 0; x < width; ++x) {
    Lanes u;
    std::memcpy(&u, base + 3 * x, sizeof u);
    u -= left;
    u = u > 0 ? u : 0;  // same as SharpenedByte, lane by lane
    u >>= 3;
    left = u > 255 ? 255 : u;
    std::memcpy(results + 3 * x, &left, sizeof left);
  }
  for (int i = 0; i < 3 * width; ++i) row[i] = static_cast<std::uint8_t>(results[i]);
}

// The weights 1 2 1 across one row, clamped at its ends: at most 4 * 255 a byte.
void BinomialRow(const std::uint8_t* row, int width, std::int32_t* sums) {
  ForEachByte(width, 1,
              [&](int i, int left, int right) { sums[i] = row[left] + 2 * row[i] + row[right]; });
}

// `value` divided by `divisor`, rounded to the nearest, halves away from zero.
int DivideRounded(int value, int divisor) {
  return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}

}  // namespace

void Invert(TPixelGrid& grid) {
  const int rowBytes = 3 * grid.Width;
  for (int y = 0; y < grid.Height; ++y) {
    std::uint8_t* row = grid.Rows[y];
    for (int i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(255 - row[i]);
  }
}

// In place, in scan order: samples in earlier rows and to the left in the current row carry
// this pass's results. Per row, a first pass gathers everything that is already final or
// still original (upper row, right samples, lower row); a second, serial pass adds the left
// samples of the current row, which are results of the same pass.
void Sharpen(TPixelGrid& grid, int amount) {
  const int width = grid.Width;
  const int columns = SampleDistance(amount, width);
  const int rows = SampleDistance(amount, grid.Height);
  if (columns == 0 || rows == 0) return;
  std::vector<std::int16_t> base(3 * static_cast<std::size_t>(width) + kSpareLanes);
  std::vector<std::int16_t> results(base.size());
  for (int y = 0; y < grid.Height; ++y) {
    const std::uint8_t* upper = RowAbove(grid, y, rows);
    std::uint8_t* middle = grid.Rows[y];
    const std::uint8_t* lower = RowBelow(grid, y, rows);
    // How many of the eight samples are the current row's left sample: the middle row's,
    // and the upper and lower rows' where the edge clamps them onto the current row.
    const int leftCount = 1 + (upper == middle) + (lower == middle);
    // The eight samples as the row holds them before this pass writes it, less the left
    // samples of the current row, which the serial pass puts back with their new values.
    ForEachByte(width, columns, [&](int i, int left, int right) {
      const int others = upper[left] + upper[i] + upper[right] + middle[left] + middle[right] +
                         lower[left] + lower[i] + lower[right];
      base[i] = static_cast<std::int16_t>(16 * middle[i] - others + leftCount * middle[left]);
    });
    if (columns == 1 && leftCount == 1) {
      SharpenRowByLeftNeighbour(middle, base.data(), results.data(), width);
    } else {
      ForEachByte(width, columns, [&](int i, int left, int) {
        middle[i] = SharpenedByte(base[i] - leftCount * middle[left]);
      });
    }
  }
}

// In place, in scan order. Reading the samples straight from the buffer gives the in-place
// values: the upper row is final, the lower row original, and in the edge rows, where a
// sample row is the current row, the left sample is already written and the right one not.
void SplitBlur(TPixelGrid& grid, int amount) {
  const int columns = SampleDistance(amount, grid.Width);
  const int rows = SampleDistance(amount, grid.Height);
  if (columns == 0 || rows == 0) return;
  for (int y = 0; y < grid.Height; ++y) {
    const std::uint8_t* above = RowAbove(grid, y, rows);
    std::uint8_t* row = grid.Rows[y];
    const std::uint8_t* below = RowBelow(grid, y, rows);
    ForEachByte(grid.Width, columns, [&](int i, int left, int right) {
      row[i] =
          static_cast<std::uint8_t>((below[right] + above[right] + below[left] + above[left]) >> 2);
    });
  }
}

void GaussianBlur(TPixelGrid& grid, int amount) {
  for (int pass = amount; pass >= 1; --pass) SplitBlur(grid, pass);
}

// Each byte meets the same byte of the pixel one step right and down (clamped), which the
// scan has not reached yet, so reading it from the buffer gives its value before the filter.
void Emboss(TPixelGrid& grid) {
  if (grid.Width < 1) return;
  const int lastPixel = 3 * (grid.Width - 1);
  const auto embossed = [](int pixel, int partner) {
    return static_cast<std::uint8_t>((pixel + (255 - partner)) >> 1);
  };
  for (int y = 0; y < grid.Height; ++y) {
    std::uint8_t* row = grid.Rows[y];
    const std::uint8_t* next = RowBelow(grid, y, 1);
    for (int i = 0; i < lastPixel; ++i) row[i] = embossed(row[i], next[i + 3]);
    for (int i = lastPixel; i < lastPixel + 3; ++i) row[i] = embossed(row[i], next[i]);
  }
}

// Row by row from the top: the row sums of the rows above, at and below the current one are
// taken from the original bytes before the current row is written, and kept in a ring of
// three rows.
void UnsharpMask(TPixelGrid& grid, int amount) {
  amount = std::clamp(amount, 0, 100);
  if (amount == 0 || grid.Width < 1 || grid.Height < 1) return;
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(grid.Width);
  std::vector<std::int32_t> ring(3 * rowBytes);
  const auto sums = [&](int y) { return ring.data() + (y % 3) * rowBytes; };
  BinomialRow(grid.Rows[0], grid.Width, sums(0));
  for (int y = 0; y < grid.Height; ++y) {
    const int below = std::min(y + 1, grid.Height - 1);
    if (below > y) BinomialRow(grid.Rows[below], grid.Width, sums(below));
    const std::int32_t* upper = sums(std::max(y - 1, 0));
    const std::int32_t* middle = sums(y);
    const std::int32_t* lower = sums(below);
    std::uint8_t* row = grid.Rows[y];
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int blurred16 = upper[i] + 2 * middle[i] + lower[i];  // 16 times the blur
      const int change = DivideRounded(amount * (16 * row[i] - blurred16), 1600);
      row[i] = static_cast<std::uint8_t>(std::clamp(row[i] + change, 0, 255));
    }
  }
}

}  // namespace framara
