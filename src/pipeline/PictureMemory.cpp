#include "pipeline/PictureMemory.h"

#include <algorithm>
#include <optional>

#include "codec/PictureLimits.h"
#include "imaging/Orientation.h"
#include "imaging/Resample.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/FramePicture.h"
#include "pipeline/FrameSource.h"
#include "pipeline/OutputFiles.h"
#include "pipeline/UprightDecode.h"

namespace framara {
namespace {

// The canvas rows in flight: the ring between the decoding and the encoding thread, the
// window being painted, and the encoder's block rows of samples.
constexpr std::int64_t kCanvasRowsHeld = 128;

// The bytes of a picture in the pixel layout: rows of three bytes a pixel, padded to 4.
std::int64_t PixelBytes(std::int64_t width, std::int64_t height) {
  return (3 * width + 3) / 4 * 4 * height;
}

// The encoder's coefficients of the whole canvas, which it holds to the end where it makes
// its tables for the picture or writes progressive scans.
std::int64_t EncoderCoefficientBytes(const FrameLayout& layout, const ConversionOptions& options) {
  const int width =
      static_cast<int>(std::clamp<std::int64_t>(layout.CanvasWidth, 0, kMaxPicturePixels));
  const int height =
      static_cast<int>(std::clamp<std::int64_t>(layout.CanvasHeight, 0, kMaxPicturePixels));
  const EncodeSettings settings = PictureEncodeSettings(options);
  const bool whole = settings.Progressive || UsesOptimisedTables(settings, width, height);
  return whole ? CoefficientBytes(settings, width, height) : 0;
}

}  // namespace

std::int64_t PictureHeldBytes(const JpegDecoder& decoder, int orientation,
                              const ConversionOptions& options) {
  const PictureSize full = UprightSize(decoder, orientation);
  const std::optional<PictureSize> target = AdjustTarget(full, options);
  // A target beyond the picture limit is refused before it takes memory: the picture is
  // framed as decoded.
  const bool resized = target && std::int64_t{target->Width} * target->Height <= kMaxPicturePixels;
  const PictureSize framed = resized ? *target : full;
  const int eighths = resized ? ReducedScaleFor(full, *target, options) : 8;
  const PictureSize upright{ReducedSide(full.Width, eighths), ReducedSide(full.Height, eighths)};
  const PictureSize stored =
      SwapsSides(orientation) ? PictureSize{upright.Height, upright.Width} : upright;
  // The resize's own rows and weights, the Lanczos filter's (the larger); a turned picture's
  // band of stored rows is gone by the time it begins.
  const std::int64_t resizing =
      resized ? LanczosResizeRowsBytes(upright.Width, upright.Height, framed.Width, framed.Height)
              : 0;
  std::int64_t bytes = decoder.WorkingBytes();
  if (!IsUpright(orientation)) {
    bytes += PixelBytes(upright.Width, upright.Height) +
             std::max(PixelBytes(stored.Width, kUprightBandRows), resizing);
  } else if (resized && !CanAdjustRows(stored, StepsOf(options))) {
    bytes += PixelBytes(stored.Width, stored.Height) + resizing;
  } else if (resized) {
    bytes += PixelBytes(stored.Width, 2) + resizing;
  }
  if (resized) bytes += 2 * PixelBytes(framed.Width, framed.Height);
  const FrameLayout layout = LayOutFrame(framed.Width, framed.Height, options);
  return bytes + PixelBytes(std::max<std::int64_t>(0, layout.CanvasWidth), kCanvasRowsHeld) +
         EncoderCoefficientBytes(layout, options);
}

}  // namespace framara
