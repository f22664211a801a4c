/*
 * Decodes a JPEG in bands of rows and places each band, turned, into the upright picture, so the
 * unturned picture is never held whole.
 */
#include "pipeline/UprightDecode.h"

#include <algorithm>

#include "imaging/Orientation.h"

namespace framara {

TPixelBuffer DecodeUpright(JpegDecoder& decoder, int orientation) {
  const int width = decoder.Width();
  const int height = decoder.Height();
  const bool swap = SwapsSides(orientation);
  TPixelBuffer upright(swap ? height : width, swap ? width : height);
  TPixelBuffer band(width, std::min(height, kUprightBandRows));
  decoder.StartRows();
  for (int top = 0; top < height; top += band.Height) {
    TPixelGrid rows = band;
    // The last band may be short: with 40 rows in bands of 16, the third holds 8.
    rows.Height = std::min(band.Height, height - top);
    for (int row = 0; row < rows.Height; ++row) decoder.ReadRow(rows.Rows[row]);
    PlaceTurnedBand(rows, top, height, orientation, upright);
  }
  decoder.FinishRows();
  return upright;
}

}  // namespace framara
