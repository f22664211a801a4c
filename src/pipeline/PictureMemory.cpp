#include "pipeline/PictureMemory.h"

#include <algorithm>
#include <optional>

#include "codec/PictureLimits.h"
#include "imaging/Orientation.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/FramePicture.h"
#include "pipeline/FrameSource.h"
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

}  // namespace

std::int64_t PictureHeldBytes(const JpegDecoder& decoder, int orientation,
                              const ConversionOptions& options) {
  const PictureSize stored{decoder.Width(), decoder.Height()};
  const PictureSize upright =
      SwapsSides(orientation) ? PictureSize{stored.Height, stored.Width} : stored;
  const std::optional<PictureSize> target = AdjustTarget(upright, options);
  // A target beyond the picture limit is refused before it takes memory: the picture is
  // framed as decoded.
  const bool resized = target && std::int64_t{target->Width} * target->Height <= kMaxPicturePixels;
  const PictureSize framed = resized ? *target : upright;
  std::int64_t bytes = decoder.WorkingBytes();
  if (!IsUpright(orientation)) {
    bytes += PixelBytes(upright.Width, upright.Height) + PixelBytes(stored.Width, kUprightBandRows);
  } else if (resized && !CanAdjustRows(stored, AdjustFlagsOf(options))) {
    bytes += PixelBytes(stored.Width, stored.Height);
  } else if (resized) {
    bytes += 2 * PixelBytes(stored.Width, 1);  // the two source rows of the row-fed resize
  }
  if (resized) bytes += 2 * PixelBytes(framed.Width, framed.Height);
  const FrameLayout layout = LayOutFrame(framed.Width, framed.Height, options);
  return bytes + PixelBytes(std::max<std::int64_t>(0, layout.CanvasWidth), kCanvasRowsHeld);
}

}  // namespace framara
