#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "imaging/PixelBuffer.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/MessageSink.h"

namespace framara {

struct PictureSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const PictureSize&) const = default;
};

// side * numerator / denominator (above zero) rounded to the nearest pixel, a half up,
// in exact integers; INT_MAX for a side beyond it.
int RoundedSide(int side, int numerator, int denominator);

// The size auto resize gives a picture of `picture` size under the fixed width and the
// no-upscale and portrait rules. The computed side is rounded to the nearest pixel for the
// Lanczos filter and truncated, as it always was, for the bilinear one, and is never below
// one pixel.
PictureSize TargetSize(PictureSize picture, int fixedWidth, bool noUpscale, bool portraitByHeight,
                       ResizeFilter filter);

// The filters of an adjustment; the values are those the run passes.
enum AdjustFlags : unsigned {
  AdjustSharpen = 1,
  AdjustBlur = 2,
  AdjustEmboss = 4,
  AdjustInvert = 8,
};

// What an adjustment does besides the resize: the filters with their strengths, the resize
// filter, and the amount of the unsharp mask right after the resize (0 for none).
struct AdjustSteps {
  unsigned Flags = 0;
  int SharpLevel = 0;
  int BlurLevel = 0;
  ResizeFilter Filter = ResizeFilter::Lanczos;
  int SharpenAfter = 0;
};

// A side of `side` pixels decoded at eighths / 8 of the full size: rounded up, as the JPEG
// library rounds it.
int ReducedSide(int side, int eighths);

// The scale, in eighths of the full size, at which a JPEG of `picture` size (upright) is best
// decoded for a resize to `target`: the smallest that keeps at least twice the target's size
// both ways, when the Lanczos filter reduces the picture to half or less; 8 (the full size)
// otherwise, and always with the sharpen before the resize, which works on the full picture.
int ReducedDecodeEighths(PictureSize picture, PictureSize target, const AdjustSteps& steps);

// Sharpens (on the full-size picture), resizes, then sharpens after the resize, blurs,
// inverts and embosses as the steps say. `picture` may be changed in place (the sharpen works
// on it). A target beyond the picture limit, or a failure inside, is reported through
// `messages` with the picture's `path` and the reason, and gives no picture.
std::optional<TPixelBuffer> AdjustPicture(TPixelBuffer& picture, PictureSize target,
                                          const AdjustSteps& steps, std::string_view path,
                                          MessageSink& messages);

// Whether AdjustPictureRows can adjust a picture of that size with these steps: not with the
// sharpen, which works on the whole picture in place, nor for a one-pixel-wide picture under
// the bilinear filter, which treats it apart.
bool CanAdjustRows(PictureSize picture, const AdjustSteps& steps);

// AdjustPicture of a picture that is read row by row from the top and never held whole: the
// Lanczos filter reads every row once, the bilinear one skips the rows it never uses (see
// SmoothResizeRows). The same result and the same report for a failure of its own work. An
// error that the source raises as a UserError reaches the caller unreported.
std::optional<TPixelBuffer> AdjustPictureRows(PictureSize picture, const RowSource& rows,
                                              PictureSize target, const AdjustSteps& steps,
                                              std::string_view path, MessageSink& messages);

}  // namespace framara
