#include "pipeline/GrayConversion.h"

namespace framara {

void ConvertToGray(TPixelGrid& picture) {
  for (int y = 0; y < picture.Height; ++y) {
    std::uint8_t* pixel = picture.Rows[y];
    for (int x = 0; x < picture.Width; ++x, pixel += 3) {
      // The weights in thousandths are exact, so integer rounding matches the real formula.
      const int level = (114 * pixel[0] + 587 * pixel[1] + 299 * pixel[2] + 500) / 1000;
      pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(level);
    }
  }
}

}  // namespace framara
