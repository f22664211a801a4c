/*
 * Two clamps and a colour constructor that reorders its arguments into the blue-first memory
 * layout.
 */
#include "imaging/PixelGrid.h"

namespace framara {

std::uint8_t IntToByte(int value) {
  if (value > 255) return 255;
  if (value < 0) return 0;
  return static_cast<std::uint8_t>(value);
}

int TrimInt(int value, int min, int max) {
  // With min 5 above max 3, value 4 gives 3 and value 2 gives 5.
  if (value > max) return max;
  if (value < min) return min;
  return value;
}

TPixel FRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return TPixel{blue, green, red};
}

}  // namespace framara
