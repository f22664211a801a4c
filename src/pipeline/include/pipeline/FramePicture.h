#pragma once

#include <cstdint>
#include <string>

#include "imaging/PixelBuffer.h"
#include "pipeline/CameraCaption.h"
#include "pipeline/ConversionOptions.h"

namespace framara {

// Where everything of one framed picture goes. The effective widths are 0 for a band that
// is off and keep their sign otherwise; 64 bits, so that no setting can overflow them.
struct FrameLayout {
  std::int64_t Inner = 0;   // i
  std::int64_t Mid = 0;     // m
  std::int64_t Outer = 0;   // o
  std::int64_t Bottom = 0;  // b
  std::int64_t PictureWidth = 0;
  std::int64_t PictureHeight = 0;
  std::int64_t CanvasWidth = 0;   // W = Wp + 2p
  std::int64_t CanvasHeight = 0;  // H = Hp + 2p + b
  std::int64_t PictureInset = 0;  // p = i + m + o: the picture's top-left corner is (p, p)
  std::int64_t BandInset = 0;     // c = o + m: the inner band's and the margin's inset
  std::int64_t MarginTop = 0;     // T = H - c - b
};

FrameLayout LayOutFrame(int pictureWidth, int pictureHeight, const ConversionOptions& options);

// A canvas of the layout's size, white except the picture's place, which the caller fills.
// A size of zero or below, or one beyond the picture limit, raises a UserError.
TPixelBuffer MakeCanvas(const FrameLayout& layout);

// The functions taking `rows` and `top` paint canvas rows [top, top + rows.Height), held in
// `rows`, with exactly the pixels the whole canvas gets there, so that a canvas can be made a
// few rows at a time: first PaintBlankRows, then the picture, then PaintFrameRows.

// White everywhere but the picture's place.
void PaintBlankRows(TPixelGrid& rows, std::int64_t top, const FrameLayout& layout);
// The picture at its place.
void PlacePictureRows(TPixelGrid& rows, std::int64_t top, const FrameLayout& layout,
                      const TPixelBuffer& picture);
// The bands, the bottom margin, the signature and the camera caption, over the picture.
void PaintFrameRows(TPixelGrid& rows, std::int64_t top, const FrameLayout& layout,
                    const ConversionOptions& options, const TPixelBuffer* signature,
                    const Caption& caption);

// The framed canvas of a picture held in memory.
TPixelBuffer FramePicture(const TPixelBuffer& picture, const ConversionOptions& options,
                          const TPixelBuffer* signature, const Caption& caption);

}  // namespace framara
