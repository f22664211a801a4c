#include "codec/ColourConversion.h"

#include <algorithm>
#include <cstddef>

namespace framara {

namespace {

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

}  // namespace framara
