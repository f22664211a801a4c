#include "pipeline/AdjustPicture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "codec/PictureLimits.h"
#include "common/UserError.h"
#include "imaging/PixelFilters.h"
#include "imaging/Resample.h"

namespace framara {

namespace {

// The computed side of a bilinear resize: the factor F / fixedSide is held as the nearest
// double and multiplied in extended precision, truncated toward zero. The double is often a
// little below the true quotient, so an exact 600 comes out as 599.
int TruncatedSide(int side, int fixedWidth, int fixedSide) {
  const double factor = static_cast<double>(fixedWidth) / fixedSide;
  const long double product = std::trunc(static_cast<long double>(side) * factor);
  return product >= INT_MAX ? INT_MAX : static_cast<int>(product);
}

// The computed side under the resize filter: truncated for the bilinear one, rounded for the
// Lanczos one. A side that would come out below one pixel keeps one: a fixed width of 1 or 2
// gives a picture that narrow, however long its other side.
int ScaledSide(int side, int fixedWidth, int fixedSide, ResizeFilter filter) {
  const int scaled = filter == ResizeFilter::Bilinear ? TruncatedSide(side, fixedWidth, fixedSide)
                                                      : RoundedSide(side, fixedWidth, fixedSide);
  return std::max(scaled, 1);
}

TPixelBuffer ResizeTarget(int newWidth, int newHeight) {
  if (newWidth < 1 || newHeight < 1) throw std::length_error("the size has no pixels");
  return TPixelBuffer(newWidth, newHeight);
}

// The reason of a failed adjustment as a user reads it.
std::string FailureReason(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return "out of memory";
  return error.what();
}

void Resize(const TPixelBuffer& picture, TPixelBuffer& adjusted, ResizeFilter filter) {
  if (filter == ResizeFilter::Bilinear) {
    picture.SmoothResize(adjusted);
  } else {
    LanczosResize(picture, adjusted);
  }
}

// The filters that follow the resize, in their order: the unsharp mask, blur, invert, emboss.
void FilterResized(TPixelBuffer& adjusted, const AdjustSteps& steps) {
  if (steps.SharpenAfter > 0) UnsharpMask(adjusted, steps.SharpenAfter);
  if (steps.Flags & AdjustBlur) GaussianBlur(adjusted, steps.BlurLevel);
  if (steps.Flags & AdjustInvert) Invert(adjusted);
  if (steps.Flags & AdjustEmboss) Emboss(adjusted);
}

// The adjustment proper; any failure leaves it by an exception. The target is allocated
// before the sharpen, so that a target too large to have leaves the picture untouched.
TPixelBuffer Adjust(TPixelBuffer& picture, PictureSize target, const AdjustSteps& steps) {
  TPixelBuffer adjusted = ResizeTarget(target.Width, target.Height);
  if (steps.Flags & AdjustSharpen) Sharpen(picture, steps.SharpLevel);
  Resize(picture, adjusted, steps.Filter);
  FilterResized(adjusted, steps);
  return adjusted;
}

void ReportFailure(std::string_view path, const std::exception& error, MessageSink& messages) {
  messages.ShowMessage(FormatMessage(Message::AdjustmentFailed, path, FailureReason(error)),
                       FormatMessage(Message::Title));
}

// A target beyond the picture limit is refused with its size before any memory is taken.
bool WithinPictureLimit(PictureSize target, std::string_view path, MessageSink& messages) {
  if (std::int64_t{target.Width} * target.Height <= kMaxPicturePixels) return true;
  messages.ShowMessage(
      FormatMessage(Message::ResizeBeyondLimit, {path, PictureSizeText(target.Width, target.Height),
                                                 std::to_string(kMaxPicturePixels)}),
      FormatMessage(Message::Title));
  return false;
}

}  // namespace

// Both products stay below 2^63.
int RoundedSide(int side, int numerator, int denominator) {
  const std::int64_t twice = 2 * std::int64_t{side} * numerator;
  const std::int64_t rounded = (twice + denominator) / (2 * std::int64_t{denominator});
  return rounded >= INT_MAX ? INT_MAX : static_cast<int>(rounded);
}

// A fixed width of zero or below, or a picture without pixels, leaves the picture at its own
// size, so that the run does not adjust it.
PictureSize TargetSize(PictureSize picture, int fixedWidth, bool noUpscale, bool portraitByHeight,
                       ResizeFilter filter) {
  if (fixedWidth <= 0 || picture.Width <= 0 || picture.Height <= 0) return picture;
  if (portraitByHeight && picture.Height > picture.Width) {
    if (noUpscale && picture.Height <= fixedWidth) return picture;
    return {ScaledSide(picture.Width, fixedWidth, picture.Height, filter), fixedWidth};
  }
  if (noUpscale && picture.Width <= fixedWidth) return picture;
  return {fixedWidth, ScaledSide(picture.Height, fixedWidth, picture.Width, filter)};
}

int ReducedSide(int side, int eighths) {
  return static_cast<int>((std::int64_t{side} * eighths + 7) / 8);
}

int ReducedDecodeEighths(PictureSize picture, PictureSize target, const AdjustSteps& steps) {
  constexpr int kFull = 8;
  const auto keeps = [&](int eighths) {
    return ReducedSide(picture.Width, eighths) >= 2 * std::int64_t{target.Width} &&
           ReducedSide(picture.Height, eighths) >= 2 * std::int64_t{target.Height};
  };
  if (steps.Filter != ResizeFilter::Lanczos || (steps.Flags & AdjustSharpen) || target.Width < 1 ||
      target.Height < 1 || !keeps(kFull)) {
    return kFull;
  }
  int eighths = 1;
  while (!keeps(eighths)) ++eighths;
  return eighths;
}

std::optional<TPixelBuffer> AdjustPicture(TPixelBuffer& picture, PictureSize target,
                                          const AdjustSteps& steps, std::string_view path,
                                          MessageSink& messages) {
  if (!WithinPictureLimit(target, path, messages)) return std::nullopt;
  try {
    return Adjust(picture, target, steps);
  } catch (const std::exception& error) {
    ReportFailure(path, error, messages);
    return std::nullopt;
  }
}

bool CanAdjustRows(PictureSize picture, const AdjustSteps& steps) {
  if (steps.Flags & AdjustSharpen) return false;
  return steps.Filter != ResizeFilter::Bilinear || picture.Width >= 2;
}

// The steps of Adjust without the sharpen, with the source read row by row. The errors of
// the source are its reader's and pass through; a failure of the adjustment's own work is
// reported as AdjustPicture reports it.
std::optional<TPixelBuffer> AdjustPictureRows(PictureSize picture, const RowSource& rows,
                                              PictureSize target, const AdjustSteps& steps,
                                              std::string_view path, MessageSink& messages) {
  if (!WithinPictureLimit(target, path, messages)) return std::nullopt;
  std::optional<TPixelBuffer> adjusted;
  try {
    adjusted = ResizeTarget(target.Width, target.Height);
    if (steps.Filter == ResizeFilter::Bilinear) {
      SmoothResizeRows(picture.Width, picture.Height, rows, *adjusted);
    } else {
      LanczosResizeRows(picture.Width, picture.Height, rows, *adjusted);
    }
    FilterResized(*adjusted, steps);
  } catch (const UserError&) {
    throw;
  } catch (const std::exception& error) {
    ReportFailure(path, error, messages);
    return std::nullopt;
  }
  return adjusted;
}

}  // namespace framara
