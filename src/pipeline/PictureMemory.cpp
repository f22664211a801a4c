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
  const bool turned = !IsUpright(orientation);
  const PictureSize upright =
      SwapsSides(orientation) ? PictureSize{stored.Height, stored.Width} : stored;
  std::optional<PictureSize> target = AdjustTarget(upright, options);
  // A target beyond the picture limit is refused before it takes memory: the picture is
  // framed as decoded.
  if (target && std::int64_t{target->Width} * target->Height > kMaxPicturePixels) target.reset();
  std::int64_t bytes = decoder.WorkingBytes();
  if (turned) {
    bytes += PixelBytes(upright.Width, upright.Height) + PixelBytes(stored.Width, kUprightBandRows);
  } else if (target && !CanAdjustRows(stored, AdjustFlagsOf(options))) {
    bytes += PixelBytes(stored.Width, stored.Height);
  } else if (target) {
    bytes += 2 * PixelBytes(stored.Width, 1);  // the two source rows of the row-fed resize
  }
  if (target) bytes += 2 * PixelBytes(target->Width, target->Height);
  const PictureSize framed = target.value_or(upright);
  const FrameLayout layout = LayOutFrame(framed.Width, framed.Height, options);
  return bytes + PixelBytes(std::max<std::int64_t>(0, layout.CanvasWidth), kCanvasRowsHeld);
}

}  // namespace framara
