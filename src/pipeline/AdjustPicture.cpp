#include "pipeline/AdjustPicture.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "codec/PictureLimits.h"
#include "common/UserError.h"
#include "imaging/PixelFilters.h"

namespace framara {

namespace {

// The computed side of a resize: the factor F / fixedSide is held as the nearest double and
// multiplied in extended precision, truncated toward zero. The double is often a little
// below the true quotient, so an exact 600 comes out as 599.
int ScaledSide(int side, int fixedWidth, int fixedSide) {
  const double factor = static_cast<double>(fixedWidth) / fixedSide;
  const long double product = std::trunc(static_cast<long double>(side) * factor);
  return product >= INT_MAX ? INT_MAX : static_cast<int>(product);
}

// A target beyond the picture limit fails like an allocation that cannot be had, before any
// memory is taken for it.
TPixelBuffer ResizeTarget(int newWidth, int newHeight) {
  if (newWidth < 1 || newHeight < 1) throw std::length_error("target size without pixels");
  if (std::int64_t{newWidth} * newHeight > kMaxPicturePixels) {
    throw std::length_error("target size beyond the picture limit");
  }
  return TPixelBuffer(newWidth, newHeight);
}

// The filters that follow the resize, in their order: blur, invert, emboss.
void FilterResized(TPixelBuffer& adjusted, unsigned flags, int blurLevel) {
  if (flags & AdjustBlur) GaussianBlur(adjusted, blurLevel);
  if (flags & AdjustInvert) Invert(adjusted);
  if (flags & AdjustEmboss) Emboss(adjusted);
}

// The adjustment proper; any failure leaves it by an exception. The target is allocated
// before the sharpen, so that a target too large to have leaves the picture untouched.
TPixelBuffer Adjust(TPixelBuffer& picture, int newWidth, int newHeight, unsigned flags,
                    int sharpLevel, int blurLevel) {
  TPixelBuffer adjusted = ResizeTarget(newWidth, newHeight);
  if (flags & AdjustSharpen) Sharpen(picture, sharpLevel);
  picture.SmoothResize(adjusted);
  FilterResized(adjusted, flags, blurLevel);
  return adjusted;
}

void ReportFailure(MessageSink& messages) {
  messages.ShowMessage(FormatMessage(Message::AdjustmentFailed), FormatMessage(Message::Title));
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
    ReportFailure(messages);
    return std::nullopt;
  }
}

bool CanAdjustRows(PictureSize picture, unsigned flags) {
  return !(flags & AdjustSharpen) && picture.Width >= 2;
}

// The steps of Adjust without the sharpen, with the source read row by row. The errors of
// the source are its reader's and pass through; a failure of the adjustment's own work is
// reported as AdjustPicture reports it.
std::optional<TPixelBuffer> AdjustPictureRows(PictureSize picture, const RowSource& rows,
                                              int newWidth, int newHeight, unsigned flags,
                                              int blurLevel, MessageSink& messages) {
  std::optional<TPixelBuffer> adjusted;
  try {
    adjusted = ResizeTarget(newWidth, newHeight);
    SmoothResizeRows(picture.Width, picture.Height, rows, *adjusted);
    FilterResized(*adjusted, flags, blurLevel);
  } catch (const UserError&) {
    throw;
  } catch (const std::exception&) {
    ReportFailure(messages);
    return std::nullopt;
  }
  return adjusted;
}

}  // namespace framara
