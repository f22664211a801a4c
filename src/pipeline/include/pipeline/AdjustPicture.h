#pragma once

#include <cstdint>
#include <optional>

#include "imaging/PixelBuffer.h"
#include "pipeline/MessageSink.h"

namespace framara {

struct PictureSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size auto resize gives a picture of `picture` size under the fixed width and the
// no-upscale and portrait rules.
PictureSize TargetSize(PictureSize picture, int fixedWidth, bool noUpscale, bool portraitByHeight);

// The filters of an adjustment; the values are those the run passes.
enum AdjustFlags : unsigned {
  AdjustSharpen = 1,
  AdjustBlur = 2,
  AdjustEmboss = 4,
  AdjustInvert = 8,
};

// Sharpens (on the full-size picture), resizes, then blurs, inverts and embosses as the
// flags say. `picture` may be changed in place (the sharpen works on it). A failure inside
// is reported through `messages` as "Error occurred" and gives no picture.
std::optional<TPixelBuffer> AdjustPicture(TPixelBuffer& picture, int newWidth, int newHeight,
                                          unsigned flags, int sharpLevel, int blurLevel,
                                          MessageSink& messages);

// Whether AdjustPictureRows can adjust a picture of that size with these flags: not with the
// sharpen, which works on the whole picture in place, nor for a one-pixel-wide picture, which
// the resize treats apart.
bool CanAdjustRows(PictureSize picture, unsigned flags);

// AdjustPicture of a picture that is read row by row from the top, the rows the resize never
// uses skipped, and never held whole (see SmoothResizeRows): the same result and the same
// "Error occurred" for a failure of its own work. An error that the source raises as a
// UserError reaches the caller unreported.
std::optional<TPixelBuffer> AdjustPictureRows(PictureSize picture, const RowSource& rows,
                                              int newWidth, int newHeight, unsigned flags,
                                              int blurLevel, MessageSink& messages);

}  // namespace framara
