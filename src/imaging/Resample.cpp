#include "imaging/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
// The weights of each output sample are laid out in a multiple of this many per axis, the last
// ones zero, so that the vector kernels work in whole blocks: four taps a step across, two rows
// a step down.
constexpr int kColumnTapBlock = 4;
constexpr int kRowTapBlock = 2;
constexpr double kLobes = 3;

// sinc(x) sinc(x / 3) inside three lobes, with one sine: for s = sin(pi x / 3),
// sin(pi x) = s (3 - 4 s^2).
double Lanczos3(double x) {
  if (x == 0) return 1;
  if (std::abs(x) >= kLobes) return 0;
  const double s = std::sin(std::numbers::pi * x / kLobes);
  return kLobes * s * s * (3 - 4 * s * s) / (std::numbers::pi * std::numbers::pi * x * x);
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
  // The same weights laid out for the AVX2 kernel (see PairWeights), when it is used.
  std::vector<std::int16_t> Paired;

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
void ResampleRowPlain(const std::uint8_t* source, const AxisFilter& filter, std::int16_t* samples) {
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

// The vertical pass: the weighted sum of `count` intermediate rows, rounded and clamped into
// bytes, for the samples from `begin` to `end`. `sums` holds `end` accumulators.
void BlendRowsPlain(const std::int16_t* const* rows, const std::int16_t* weights, int count,
                    std::size_t begin, std::size_t end, std::int32_t* sums, std::uint8_t* target) {
  const std::int16_t firstWeight = weights[0];
  for (std::size_t x = begin; x < end; ++x) {
    sums[x] = (1 << (kVerticalShift - 1)) + firstWeight * rows[0][x];
  }
  for (int k = 1; k < count; ++k) {
    const std::int16_t weight = weights[k];
    const std::int16_t* row = rows[k];
    for (std::size_t x = begin; x < end; ++x) sums[x] += weight * row[x];
  }
  for (std::size_t x = begin; x < end; ++x) {
    target[x] = static_cast<std::uint8_t>(std::clamp(sums[x] >> kVerticalShift, 0, 255));
  }
}

// The two passes, in portable code or with the wider vector instructions of the processor.
struct Kernels {
  bool Paired;  // whether the horizontal pass needs AxisFilter::Paired
  void (*ResampleRow)(const std::uint8_t* source, const AxisFilter& filter, std::int16_t* samples);
  void (*BlendRows)(const std::int16_t* const* rows, const std::int16_t* weights, int count,
                    std::size_t begin, std::size_t end, std::int32_t* sums, std::uint8_t* target);
};
constexpr Kernels kPlainKernels{false, ResampleRowPlain, BlendRowsPlain};

#if defined(__x86_64__)

// The horizontal weights of output pixels 2p and 2p + 1 side by side: for each pair of taps one
// vector of 16 weights, whose low half holds the first pixel's two weights three times (for
// blue, green and red) and then a zero pair, and whose high half the second pixel's. An odd
// last pixel is paired with itself.
std::vector<std::int16_t> PairWeights(const AxisFilter& filter) {
  const int targets = static_cast<int>(filter.First.size());
  std::vector<std::int16_t> paired;
  paired.reserve(static_cast<std::size_t>(targets + 1) / 2 * filter.Stride * 8);
  for (int j = 0; j < targets; j += 2) {
    for (int k = 0; k < filter.Stride; k += 2) {
      for (const int pixel : {j, std::min(j + 1, targets - 1)}) {
        const std::int16_t* weight = filter.WeightsOf(pixel) + k;
        for (int channel = 0; channel < 3; ++channel) {
          paired.insert(paired.end(), weight, weight + 2);
        }
        paired.insert(paired.end(), {0, 0});
      }
    }
  }
  return paired;
}

// ResampleRowPlain two output pixels at a time, one in each half of the vectors, four taps per
// step: the bytes of the taps are spread into pairs of 16-bit samples (blue of taps k and k + 1,
// green, red, a zero pair) and multiplied by the paired weights. Writes one sample past the
// last pixel's three.
[[gnu::target("avx2")]] void ResampleRowWide(const std::uint8_t* source, const AxisFilter& filter,
                                             std::int16_t* samples) {
  const __m256i firstTaps =
      _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1, 0, -1, 3, -1, 1,
                       -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
  const __m256i secondTaps =
      _mm256_setr_epi8(6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1, 6, -1, 9, -1, 7,
                       -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1);
  const __m256i rounding = _mm256_set1_epi32(1 << (kHorizontalShift - 1));
  const __m256i maximum = _mm256_set1_epi32(kSampleMax);
  const int targets = static_cast<int>(filter.First.size());
  const std::int16_t* weights = filter.Paired.data();
  for (int j = 0; j < targets; j += 2) {
    const std::uint8_t* left = source + 3 * static_cast<std::size_t>(filter.First[j]);
    const std::uint8_t* right =
        source + 3 * static_cast<std::size_t>(filter.First[std::min(j + 1, targets - 1)]);
    __m256i sum = rounding;
    for (int k = 0; k < filter.Stride; k += 4, left += 12, right += 12, weights += 32) {
      const __m256i pixels = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(right)), 1);
      const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
      const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 16));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, firstTaps), first));
      sum =
          _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, secondTaps), second));
    }
    sum = _mm256_srai_epi32(sum, kHorizontalShift);
    sum = _mm256_min_epi32(_mm256_max_epi32(sum, _mm256_setzero_si256()), maximum);
    const __m256i packed = _mm256_packs_epi32(sum, sum);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + 3 * j), _mm256_castsi256_si128(packed));
    if (j + 1 < targets) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + 3 * j + 3),
                       _mm256_extracti128_si256(packed, 1));
    }
  }
}

// BlendRowsPlain 16 samples at a time, two rows a step: the samples of rows k and k + 1 are
// interleaved and multiplied by their two weights at once, and the sums stay in registers. The
// weights past `count` are zero up to an even number. The last samples are left to the plain
// code.
[[gnu::target("avx2")]] void BlendRowsWide(const std::int16_t* const* rows,
                                           const std::int16_t* weights, int count,
                                           std::size_t begin, std::size_t end, std::int32_t* sums,
                                           std::uint8_t* target) {
  const __m256i rounding = _mm256_set1_epi32(1 << (kVerticalShift - 1));
  std::size_t x = begin;
  for (; x + 16 <= end; x += 16) {
    __m256i low = rounding, high = rounding;
    for (int k = 0; k < count; k += 2) {
      std::int32_t pair;
      std::memcpy(&pair, weights + k, sizeof pair);
      const __m256i weight = _mm256_set1_epi32(pair);
      const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + x));
      const __m256i lower = _mm256_loadu_si256(
          reinterpret_cast<const __m256i*>(rows[std::min(k + 1, count - 1)] + x));
      low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(upper, lower), weight));
      high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(upper, lower), weight));
    }
    // The interleaving took samples 0-3 and 8-11 low, 4-7 and 12-15 high; packing puts them
    // back in order in each half, and the bytes of both halves are then gathered.
    const __m256i words = _mm256_packs_epi32(_mm256_srai_epi32(low, kVerticalShift),
                                             _mm256_srai_epi32(high, kVerticalShift));
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0b1000);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm256_castsi256_si128(bytes));
  }
  BlendRowsPlain(rows, weights, count, x, end, sums, target);
}

constexpr Kernels kWideKernels{true, ResampleRowWide, BlendRowsWide};

// Chosen when called (not when the program is loaded, which the sanitizers do not survive).
const Kernels& FastestKernels() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide ? kWideKernels : kPlainKernels;
}

#else

const Kernels& FastestKernels() {
  return kPlainKernels;
}

#endif

// Hands over the next source row: either fills `scratch` with its 3 * width bytes and returns
// it, or returns the row where it lies when the `reach` bytes from its start can all be read.
// The bytes of the scratch row past the pixels stay zero.
using RowReader = std::function<const std::uint8_t*(std::uint8_t* scratch, std::size_t reach)>;

// Both passes over a source handed over row by row from the top by `readRow`. Each source row
// is resampled horizontally into a ring that holds as many rows as the longest vertical filter,
// and each destination row is blended from the ring as soon as its last source row is in.
void Resample(int width, int height, const RowReader& readRow, TPixelGrid& destination,
              const Kernels& kernels) {
  if (width < 1 || height < 1 || destination.Width < 1 || destination.Height < 1) return;
  AxisFilter columns = MakeAxisFilter(width, destination.Width, kColumnTapBlock);
#if defined(__x86_64__)
  if (kernels.Paired) columns.Paired = PairWeights(columns);
#endif
  const AxisFilter rows = MakeAxisFilter(height, destination.Height, kRowTapBlock);
  const std::size_t length = 3 * static_cast<std::size_t>(destination.Width);
  // A spare sample behind each ring row for the wide horizontal pass.
  const std::size_t ringStride = length + 4;
  // The blocks of taps reach past the right end of the row, where their weights are zero.
  const std::size_t reach = 3 * (static_cast<std::size_t>(width) + columns.Stride) + 16;
  std::vector<std::uint8_t> scratch(reach);
  const int ringRows = *std::max_element(rows.Count.begin(), rows.Count.end());
  std::vector<std::int16_t> ring(ringRows * ringStride);
  const auto ringRow = [&](int y) { return ring.data() + (y % ringRows) * ringStride; };
  std::vector<const std::int16_t*> window(ringRows);
  std::vector<std::int32_t> sums(length);
  int rowsRead = 0;
  for (int i = 0; i < destination.Height; ++i) {
    for (const int end = rows.First[i] + rows.Count[i]; rowsRead < end; ++rowsRead) {
      kernels.ResampleRow(readRow(scratch.data(), reach), columns, ringRow(rowsRead));
    }
    for (int k = 0; k < rows.Count[i]; ++k) window[k] = ringRow(rows.First[i] + k);
    kernels.BlendRows(window.data(), rows.WeightsOf(i), rows.Count[i], 0, length, sums.data(),
                      destination.Rows[i]);
  }
  for (; rowsRead < height; ++rowsRead) readRow(scratch.data(), reach);
}

// Resample over the rows of a picture in memory, read where they lie but for the last few,
// whose taps would reach past the pixel memory.
void ResamplePicture(const TPixelGrid& source, TPixelGrid& destination, const Kernels& kernels) {
  int y = 0;
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(std::max(0, source.Width));
  const std::uint8_t* memoryEnd = source.PixelData + source.DataSize;
  const auto readRow = [&](std::uint8_t* scratch, std::size_t reach) -> const std::uint8_t* {
    const std::uint8_t* row = source.Rows[y++];
    if (reach <= static_cast<std::size_t>(memoryEnd - row)) return row;
    std::memcpy(scratch, row, rowBytes);
    return scratch;
  };
  Resample(source.Width, source.Height, readRow, destination, kernels);
}

}  // namespace

void LanczosResize(const TPixelGrid& source, TPixelGrid& destination) {
  ResamplePicture(source, destination, FastestKernels());
}

// What Resample allocates, near enough: an output sample takes at most 2 * support + 1 taps
// on an axis, laid out to a whole block. The ring holds that many rows of 16-bit samples, the
// sums are 32 bits a sample. A weight is 16 bits, and the columns' are held once more four
// times over where the vector kernels pair them; while the rows' weights are laid out, their
// taps are held too, 32 bits each. First and Count are 8 bytes an output sample.
std::int64_t LanczosResizeRowsBytes(int width, int height, int targetWidth, int targetHeight) {
  const auto mostTaps = [](std::int64_t from, std::int64_t to, std::int64_t block) {
    const std::int64_t taps = 2 * static_cast<std::int64_t>(kLobes) * ((from + to - 1) / to) + 1;
    return (taps + block - 1) / block * block;
  };
  const std::int64_t rowTaps = mostTaps(height, targetHeight, kRowTapBlock);
  const std::int64_t columnTaps = mostTaps(width, targetWidth, kColumnTapBlock);
  const std::int64_t samples = 3 * std::int64_t{targetWidth};
  const std::int64_t ring = rowTaps * 2 * (samples + 4) + 4 * samples;
  const std::int64_t columns = (10 * columnTaps + 8) * targetWidth;
  const std::int64_t rows = (6 * rowTaps + 40) * std::int64_t{targetHeight};
  return ring + columns + rows;
}

void LanczosResizePortable(const TPixelGrid& source, TPixelGrid& destination) {
  ResamplePicture(source, destination, kPlainKernels);
}

void LanczosResizeRows(int width, int height, const RowSource& source, TPixelGrid& destination) {
  const auto readRow = [&source](std::uint8_t* scratch, std::size_t) -> const std::uint8_t* {
    source.Read(scratch);
    return scratch;
  };
  Resample(width, height, readRow, destination, FastestKernels());
}

}  // namespace framara
