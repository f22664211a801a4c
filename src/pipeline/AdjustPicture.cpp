#include "pipeline/AdjustPicture.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "imaging/PixelFilters.h"

namespace framara {

namespace {

// The computed side of a resize: the factor F / fixedSide is held as the nearest double and
// multiplied in extended precision, truncated toward zero. The double is often a little
// below the true quotient, so an exact 600 comes out as 599, as users of the tool know it.
int ScaledSide(int side, int fixedWidth, int fixedSide) {
  const double factor = static_cast<double>(fixedWidth) / fixedSide;
  const long double product = std::trunc(static_cast<long double>(side) * factor);
  return product >= INT_MAX ? INT_MAX : static_cast<int>(product);
}

// The adjustment proper; any failure leaves it by an exception. The target is allocated
// before the sharpen, so that a target too large to have leaves the picture untouched.
TPixelBuffer Adjust(TPixelBuffer& picture, int newWidth, int newHeight, unsigned flags,
                    int sharpLevel, int blurLevel) {
  if (newWidth < 1 || newHeight < 1) throw std::length_error("target size without pixels");
  TPixelBuffer adjusted(newWidth, newHeight);
  if (flags & AdjustSharpen) Sharpen(picture, sharpLevel);
  picture.SmoothResize(adjusted);
  if (flags & AdjustBlur) GaussianBlur(adjusted, blurLevel);
  if (flags & AdjustInvert) Invert(adjusted);
  if (flags & AdjustEmboss) Emboss(adjusted);
  return adjusted;
}

}  // namespace

// A fixed width of zero or below, or a picture without pixels, leaves the picture at its own
// size, so that the run does not adjust it.
PictureSize TargetSize(PictureSize picture, int fixedWidth, bool noUpscale, bool portraitByHeight) {
  if (fixedWidth <= 0 || picture.Width <= 0 || picture.Height <= 0) return picture;
  if (portraitByHeight && picture.Height > picture.Width) {
    if (noUpscale && picture.Height <= fixedWidth) return picture;
    return {ScaledSide(picture.Width, fixedWidth, picture.Height), fixedWidth};
  }
  if (noUpscale && picture.Width <= fixedWidth) return picture;
  return {fixedWidth, ScaledSide(picture.Height, fixedWidth, picture.Width)};
}

std::optional<TPixelBuffer> AdjustPicture(TPixelBuffer& picture, int newWidth, int newHeight,
                                          unsigned flags, int sharpLevel, int blurLevel,
                                          MessageSink& messages) {
  try {
    return Adjust(picture, newWidth, newHeight, flags, sharpLevel, blurLevel);
  } catch (const std::exception&) {
    messages.ShowMessage("Error occurred", "Framara");
    return std::nullopt;
  }
}

}  // namespace framara
