#include "imaging/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace framara {
namespace {

// Weights are fixed point with this many fraction bits, and the weights of each output sample
// sum to exactly one, so that a constant picture stays exactly constant.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
// The horizontally resampled rows keep this many fraction bits per sample, clamped to 0..255.
constexpr int kFractionBits = 7;
constexpr int kSampleMax = 255 << kFractionBits;
constexpr int kHorizontalShift = kWeightBits - kFractionBits;
constexpr int kVerticalShift = kWeightBits + kFractionBits;
// Every output pixel of the horizontal pass takes a multiple of this many taps, the last ones
// of zero weight, so that the vector kernel works in whole blocks.
constexpr int kTapBlock = 4;
constexpr double kLobes = 3;

double Sinc(double x) {
  if (x == 0) return 1;
  x *= std::numbers::pi;
  return std::sin(x) / x;
}

double Lanczos3(double x) {
  return std::abs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0;
}

// The taps of one output sample: fixed-point weights for the source samples from `First` on.
struct Taps {
  int First = 0;
  std::vector<int> Weights;
};

// Scales the weights to sum to kWeightOne once rounded (the rounding error goes to the largest
// weight), then drops the zero weights at either end.
Taps Quantise(int first, const std::vector<double>& weights) {
  double density = 0;
  for (double weight : weights) density += weight;
  Taps taps{first, {}};
  int sum = 0;
  for (double weight : weights) {
    taps.Weights.push_back(static_cast<int>(std::lround(weight / density * kWeightOne)));
    sum += taps.Weights.back();
  }
  *std::max_element(taps.Weights.begin(), taps.Weights.end()) += kWeightOne - sum;
  const auto end =
      std::find_if(taps.Weights.rbegin(), taps.Weights.rend(), [](int w) { return w != 0; }).base();
  taps.Weights.erase(end, taps.Weights.end());
  const auto begin =
      std::find_if(taps.Weights.begin(), taps.Weights.end(), [](int w) { return w != 0; });
  taps.First += static_cast<int>(begin - taps.Weights.begin());
  taps.Weights.erase(taps.Weights.begin(), begin);
  return taps;
}

// Output sample i of `targetSize` has its centre at (i + 0.5) * sourceSize / targetSize in
// source coordinates, where source sample n has its centre at n + 0.5. The kernel is widened by
// the reduction, and the source samples within its support are taken.
Taps LanczosTaps(int i, int sourceSize, int targetSize) {
  const double ratio = static_cast<double>(sourceSize) / targetSize;
  const double scale = std::max(1.0, ratio);
  const double support = kLobes * scale;
  const double centre = (i + 0.5) * ratio;
  const int first = static_cast<int>(std::max(0.0, std::floor(centre - support + 0.5)));
  const int end =
      static_cast<int>(std::min<double>(sourceSize, std::floor(centre + support + 0.5)));
  std::vector<double> weights;
  for (int n = first; n < end; ++n) weights.push_back(Lanczos3((n + 0.5 - centre) / scale));
  return Quantise(first, weights);
}

// The fixed-point filter of one axis: output sample i takes Count[i] source samples from
// First[i] on, with the weights at WeightsOf(i), which are zero past its count up to Stride.
struct AxisFilter {
  int Stride = 0;
  std::vector<int> First;
  std::vector<int> Count;
  std::vector<std::int16_t> Weights;

  const std::int16_t* WeightsOf(int i) const {
    return Weights.data() + static_cast<std::size_t>(i) * Stride;
  }
};

AxisFilter MakeAxisFilter(int sourceSize, int targetSize, int tapBlock) {
  std::vector<Taps> taps;
  std::size_t longest = 0;
  for (int i = 0; i < targetSize; ++i) {
    taps.push_back(LanczosTaps(i, sourceSize, targetSize));
    longest = std::max(longest, taps.back().Weights.size());
  }
  AxisFilter filter;
  filter.Stride = static_cast<int>((longest + tapBlock - 1) / tapBlock * tapBlock);
  filter.Weights.resize(static_cast<std::size_t>(targetSize) * filter.Stride);
  for (int i = 0; i < targetSize; ++i) {
    filter.First.push_back(taps[i].First);
    filter.Count.push_back(static_cast<int>(taps[i].Weights.size()));
    std::copy(taps[i].Weights.begin(), taps[i].Weights.end(),
              filter.Weights.begin() + static_cast<std::ptrdiff_t>(i) * filter.Stride);
  }
  return filter;
}

// A rounded horizontal sum as a sample of the intermediate rows.
std::int16_t ToSample(int sum) {
  return static_cast<std::int16_t>(
      std::clamp((sum + (1 << (kHorizontalShift - 1))) >> kHorizontalShift, 0, kSampleMax));
}

// The horizontal pass over one source row of BGR bytes into 3 samples per output pixel.
void ResampleRow(const std::uint8_t* source, const AxisFilter& filter, std::int16_t* samples) {
  const int targets = static_cast<int>(filter.First.size());
  for (int j = 0; j < targets; ++j, samples += 3) {
    const std::uint8_t* pixel = source + 3 * static_cast<std::size_t>(filter.First[j]);
    const std::int16_t* weight = filter.WeightsOf(j);
    int blue = 0, green = 0, red = 0;
    for (int k = 0; k < filter.Count[j]; ++k, pixel += 3) {
      blue += weight[k] * pixel[0];
      green += weight[k] * pixel[1];
      red += weight[k] * pixel[2];
    }
    samples[0] = ToSample(blue);
    samples[1] = ToSample(green);
    samples[2] = ToSample(red);
  }
}

// The vertical pass: the weighted sum of `count` intermediate rows of `length` samples, rounded
// and clamped into bytes. `sums` holds `length` accumulators.
void BlendRows(const std::int16_t* const* rows, const std::int16_t* weights, int count,
               std::size_t length, std::int32_t* sums, std::uint8_t* target) {
  const std::int16_t firstWeight = weights[0];
  for (std::size_t x = 0; x < length; ++x) {
    sums[x] = (1 << (kVerticalShift - 1)) + firstWeight * rows[0][x];
  }
  for (int k = 1; k < count; ++k) {
    const std::int16_t weight = weights[k];
    const std::int16_t* row = rows[k];
    for (std::size_t x = 0; x < length; ++x) sums[x] += weight * row[x];
  }
  for (std::size_t x = 0; x < length; ++x) {
    target[x] = static_cast<std::uint8_t>(std::clamp(sums[x] >> kVerticalShift, 0, 255));
  }
}

// Both passes over a source read row by row from the top by `readRow`, which fills the
// 3 * width bytes it is given. Each source row is resampled horizontally into a ring that
// holds as many rows as the longest vertical filter, and each destination row is blended from
// the ring as soon as its last source row is in.
void Resample(int width, int height, const std::function<void(std::uint8_t*)>& readRow,
              TPixelGrid& destination) {
  if (width < 1 || height < 1 || destination.Width < 1 || destination.Height < 1) return;
  const AxisFilter columns = MakeAxisFilter(width, destination.Width, kTapBlock);
  const AxisFilter rows = MakeAxisFilter(height, destination.Height, 1);
  const std::size_t length = 3 * static_cast<std::size_t>(destination.Width);
  // Zeros behind the row for the blocks of taps that reach past its right end.
  std::vector<std::uint8_t> sourceRow(3 * (static_cast<std::size_t>(width) + columns.Stride) + 16);
  const int ringRows = *std::max_element(rows.Count.begin(), rows.Count.end());
  std::vector<std::int16_t> ring(ringRows * length);
  const auto ringRow = [&](int y) { return ring.data() + (y % ringRows) * length; };
  std::vector<const std::int16_t*> window(ringRows);
  std::vector<std::int32_t> sums(length);
  int rowsRead = 0;
  for (int i = 0; i < destination.Height; ++i) {
    for (const int end = rows.First[i] + rows.Count[i]; rowsRead < end; ++rowsRead) {
      readRow(sourceRow.data());
      ResampleRow(sourceRow.data(), columns, ringRow(rowsRead));
    }
    for (int k = 0; k < rows.Count[i]; ++k) window[k] = ringRow(rows.First[i] + k);
    BlendRows(window.data(), rows.WeightsOf(i), rows.Count[i], length, sums.data(),
              destination.Rows[i]);
  }
  for (; rowsRead < height; ++rowsRead) readRow(sourceRow.data());
}

}  // namespace

void LanczosResize(const TPixelGrid& source, TPixelGrid& destination) {
  int y = 0;
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(std::max(0, source.Width));
  Resample(
      source.Width, source.Height,
      [&](std::uint8_t* row) { std::memcpy(row, source.Rows[y++], rowBytes); }, destination);
}

void LanczosResizeRows(int width, int height, const RowSource& source, TPixelGrid& destination) {
  Resample(width, height, source.Read, destination);
}

}  // namespace framara
