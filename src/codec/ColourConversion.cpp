#include "codec/ColourConversion.h"

#include <algorithm>
#include <cstddef>

namespace framara {

namespace {

// The codec's colour conversion constants: the weights in 16-bit fixed point, rounded to the
// nearest unit, and the colour differences offset to the middle of the range.
constexpr int kScaleBits = 16;
constexpr std::int32_t Fixed(double weight) {
  return static_cast<std::int32_t>(weight * (1 << kScaleBits) + 0.5);
}
constexpr std::int32_t kHalf = std::int32_t{1} << (kScaleBits - 1);
constexpr std::int32_t kDifferenceOffset = std::int32_t{128} << kScaleBits;

// a x b / 255, rounded to the nearest level (a halfway value never occurs: 255 is odd).
std::uint8_t Multiply(int a, int b) {
  return static_cast<std::uint8_t>((a * b + 127) / 255);
}

}  // namespace

TPixel CmykToPixel(std::uint8_t cyan, std::uint8_t magenta, std::uint8_t yellow, std::uint8_t black,
                   CmykConvention convention) {
  // The part of each ink's light that gets through, 255 meaning all of it.
  const auto through = [convention](std::uint8_t sample) {
    return convention == CmykConvention::Inverted ? int{sample} : 255 - sample;
  };
  const int k = through(black);
  return FRGB(Multiply(through(cyan), k), Multiply(through(magenta), k),
              Multiply(through(yellow), k));
}

void CmykRowToBgr(std::span<const std::uint8_t> cmyk, std::span<std::uint8_t> bgr,
                  CmykConvention convention) {
  const std::size_t pixels = std::min(bgr.size() / 3, cmyk.size() / 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* sample = cmyk.data() + 4 * i;
    const TPixel pixel = CmykToPixel(sample[0], sample[1], sample[2], sample[3], convention);
    bgr[3 * i] = pixel.Blue;
    bgr[3 * i + 1] = pixel.Green;
    bgr[3 * i + 2] = pixel.Red;
  }
}

namespace {

// The codec's fixed-point arithmetic for each sample.
[[gnu::always_inline]] inline std::uint8_t Luminance(std::int32_t blue, std::int32_t green,
                                                     std::int32_t red) {
  return static_cast<std::uint8_t>(
      (Fixed(0.29900) * red + Fixed(0.58700) * green + Fixed(0.11400) * blue + kHalf) >>
      kScaleBits);
}
[[gnu::always_inline]] inline std::uint8_t BlueDifference(std::int32_t blue, std::int32_t green,
                                                          std::int32_t red) {
  return static_cast<std::uint8_t>((-Fixed(0.16874) * red - Fixed(0.33126) * green +
                                    Fixed(0.5) * blue + kDifferenceOffset + kHalf - 1) >>
                                   kScaleBits);
}
[[gnu::always_inline]] inline std::uint8_t RedDifference(std::int32_t blue, std::int32_t green,
                                                         std::int32_t red) {
  return static_cast<std::uint8_t>((Fixed(0.5) * red - Fixed(0.41869) * green -
                                    Fixed(0.08131) * blue + kDifferenceOffset + kHalf - 1) >>
                                   kScaleBits);
}

// The conversion of one row, compiled into each of the variants below: a gray row and a
// colour row are separate loops, so that neither tests which it is at every pixel and both
// can be vectorised.
[[gnu::always_inline]] inline void ConvertBgrRow(const std::uint8_t* bgr, int width,
                                                 std::uint8_t* luminance,
                                                 std::uint8_t* blueDifference,
                                                 std::uint8_t* redDifference) {
  if (blueDifference == nullptr) {
    for (int x = 0; x < width; ++x, bgr += 3) luminance[x] = Luminance(bgr[0], bgr[1], bgr[2]);
    return;
  }
  for (int x = 0; x < width; ++x, bgr += 3) {
    luminance[x] = Luminance(bgr[0], bgr[1], bgr[2]);
    blueDifference[x] = BlueDifference(bgr[0], bgr[1], bgr[2]);
    redDifference[x] = RedDifference(bgr[0], bgr[1], bgr[2]);
  }
}

// The same integer arithmetic on the wider vector units of processors that have them, chosen
// when called (not when the program is loaded, which the sanitizers do not survive).
[[gnu::target("avx2")]] void BgrRowToYccWide(const std::uint8_t* bgr, int width,
                                             std::uint8_t* luminance, std::uint8_t* blueDifference,
                                             std::uint8_t* redDifference) {
  ConvertBgrRow(bgr, width, luminance, blueDifference, redDifference);
}

void BgrRowToYccPlain(const std::uint8_t* bgr, int width, std::uint8_t* luminance,
                      std::uint8_t* blueDifference, std::uint8_t* redDifference) {
  ConvertBgrRow(bgr, width, luminance, blueDifference, redDifference);
}

}  // namespace

void BgrRowToYcc(const std::uint8_t* bgr, int width, std::uint8_t* luminance,
                 std::uint8_t* blueDifference, std::uint8_t* redDifference) {
  static const bool wide = __builtin_cpu_supports("avx2");
  (wide ? BgrRowToYccWide : BgrRowToYccPlain)(bgr, width, luminance, blueDifference, redDifference);
}

}  // namespace framara
