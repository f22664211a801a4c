#include "imaging/Orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace framara {

namespace {

// Where the upright picture's pixel (x, y) lies in the stored one, as a byte offset
// origin + x * columnStep + y * rowStep from the stored pixel data.
struct SourceWalk {
  std::ptrdiff_t origin;
  std::ptrdiff_t columnStep;
  std::ptrdiff_t rowStep;
};

SourceWalk WalkFor(const TPixelGrid& picture, int orientation) {
  const std::ptrdiff_t stride = picture.RowStride;
  const std::ptrdiff_t lastColumn = 3 * std::ptrdiff_t{picture.Width - 1};
  const std::ptrdiff_t lastRow = stride * (picture.Height - 1);
  switch (orientation) {
    case 2:
      return {lastColumn, -3, stride};
    case 3:
      return {lastColumn + lastRow, -3, -stride};
    case 4:
      return {lastRow, 3, -stride};
    case 5:
      return {0, stride, 3};
    case 6:
      return {lastRow, -stride, 3};
    case 7:
      return {lastColumn + lastRow, -stride, -3};
    case 8:
      return {lastColumn, stride, -3};
    default:
      return {0, 3, stride};
  }
}

// The turn walks the upright picture in square tiles, so that a quarter turn, which reads the
// stored picture down its columns, reuses each cache line it loads for a whole tile row.
constexpr int kTile = 64;

}  // namespace

int NormalizedOrientation(int orientation) {
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

bool IsUpright(int orientation) {
  return NormalizedOrientation(orientation) == 1;
}

bool SwapsSides(int orientation) {
  return NormalizedOrientation(orientation) >= 5;
}

TPixelBuffer TurnUpright(const TPixelGrid& picture, int orientation) {
  const bool swap = SwapsSides(orientation);
  TPixelBuffer upright(swap ? picture.Height : picture.Width,
                       swap ? picture.Width : picture.Height);
  PlaceTurnedBand(picture, 0, picture.Height, orientation, upright);
  return upright;
}

void PlaceTurnedBand(const TPixelGrid& band, int top, int storedHeight, int orientation,
                     TPixelGrid& upright) {
  orientation = NormalizedOrientation(orientation);
  if (band.Width == 0 || band.Height == 0) return;
  // The band turned is a rectangle of the upright picture, at the corner where the band's
  // first stored row lands: rows counted from the bottom for 3 and 4, columns from the right
  // for 6 and 7.
  const int fromBottom = storedHeight - top - band.Height;
  const int left = orientation == 5 || orientation == 8   ? top
                   : orientation == 6 || orientation == 7 ? fromBottom
                                                          : 0;
  const int first = orientation == 1 || orientation == 2   ? top
                    : orientation == 3 || orientation == 4 ? fromBottom
                                                           : 0;
  const bool swap = SwapsSides(orientation);
  const int width = swap ? band.Height : band.Width;
  const int height = swap ? band.Width : band.Height;
  const SourceWalk walk = WalkFor(band, orientation);
  for (int tileY = 0; tileY < height; tileY += kTile) {
    const int endY = std::min(tileY + kTile, height);
    for (int tileX = 0; tileX < width; tileX += kTile) {
      const int endX = std::min(tileX + kTile, width);
      for (int y = tileY; y < endY; ++y) {
        const std::uint8_t* from =
            band.PixelData + walk.origin + walk.rowStep * y + walk.columnStep * tileX;
        std::uint8_t* to = upright.Rows[first + y] + 3 * std::ptrdiff_t{left + tileX};
        for (int x = tileX; x < endX; ++x, from += walk.columnStep, to += 3) {
          std::memcpy(to, from, 3);
        }
      }
    }
  }
}

}  // namespace framara
