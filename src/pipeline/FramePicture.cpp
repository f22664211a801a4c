#include "pipeline/FramePicture.h"

#include <algorithm>
#include <cstring>

#include "codec/PictureLimits.h"
#include "pipeline/CameraCaption.h"

namespace framara {
namespace {

// Offsets handed to the int interfaces; far beyond any canvas, so clipping stays the same.
int ToInt(std::int64_t value) {
  constexpr std::int64_t kReach = std::int64_t{1} << 30;
  return static_cast<int>(std::clamp(value, -kReach, kReach));
}

// The high byte of a colour is ignored.
TPixel PixelOf(Colour colour) {
  return FRGB(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Canvas rows [Top, Top + Grid.Height) held in a grid of their own: what is painted in canvas
// coordinates lands on those rows and is clipped to them, so that painting the rows of a
// canvas window by window gives the pixels of painting the whole canvas at once.
struct CanvasRows {
  TPixelGrid& Grid;
  std::int64_t Top = 0;
};

// Fills [left, right) x [top, bottom) of the canvas, clipped to the rows held.
void FillRect(const CanvasRows& rows, std::int64_t left, std::int64_t top, std::int64_t right,
              std::int64_t bottom, TPixel colour) {
  TPixelGrid& grid = rows.Grid;
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top - rows.Top, 0);
  right = std::min<std::int64_t>(right, grid.Width);
  bottom = std::min<std::int64_t>(bottom - rows.Top, grid.Height);
  if (left >= right || top >= bottom) return;
  const std::size_t bytes = 3 * static_cast<std::size_t>(right - left);
  std::uint8_t* first = grid.Rows[top] + 3 * left;
  for (std::size_t at = 0; at < bytes; at += 3) std::memcpy(first + at, &colour, 3);
  for (std::int64_t y = top + 1; y < bottom; ++y)
    std::memcpy(grid.Rows[y] + 3 * left, first, bytes);
}

// Draws a picture with its top-left corner at canvas position (x, y), clipped to the rows held.
void DrawAt(const CanvasRows& rows, const TPixelBuffer& picture, std::int64_t x, std::int64_t y) {
  picture.Draw(rows.Grid, ToInt(x), ToInt(y - rows.Top));
}

// The pixels inside [left, right) x [top, bottom) that lie less than `width` from its edge.
void PaintBand(const CanvasRows& rows, std::int64_t left, std::int64_t top, std::int64_t right,
               std::int64_t bottom, std::int64_t width, Colour colour) {
  if (width <= 0) return;
  const TPixel pixel = PixelOf(colour);
  FillRect(rows, left, top, right, std::min(top + width, bottom), pixel);
  FillRect(rows, left, std::max(bottom - width, top), right, bottom, pixel);
  FillRect(rows, left, top, std::min(left + width, right), bottom, pixel);
  FillRect(rows, std::max(right - width, left), top, right, bottom, pixel);
}

// The signature at one end of the margin, the margin colour beside it (never under it).
void PaintMargin(const CanvasRows& rows, const FrameLayout& layout,
                 const ConversionOptions& options, const TPixelBuffer* signature) {
  const std::int64_t c = layout.BandInset, top = layout.MarginTop;
  std::int64_t left = c, right = layout.CanvasWidth - c;
  if (signature) {
    if (options.LeftAlign) {
      DrawAt(rows, *signature, left, top);
      left += signature->Width;
    } else {
      right -= signature->Width;
      DrawAt(rows, *signature, right, top);
    }
  }
  FillRect(rows, left, top, right, top + layout.Bottom, PixelOf(options.BottomColor));
}

}  // namespace

FrameLayout LayOutFrame(int pictureWidth, int pictureHeight, const ConversionOptions& options) {
  FrameLayout layout;
  layout.Inner = options.UseInnerBorder ? options.InnerBorder : 0;
  layout.Mid = options.UseMidBorder ? options.MidBorder : 0;
  layout.Outer = options.UseOuterBorder ? options.OuterBorder : 0;
  layout.Bottom = options.UseBottomSpace ? options.BottomSpace : 0;
  layout.PictureWidth = pictureWidth;
  layout.PictureHeight = pictureHeight;
  layout.PictureInset = layout.Inner + layout.Mid + layout.Outer;
  layout.BandInset = layout.Outer + layout.Mid;
  layout.CanvasWidth = pictureWidth + 2 * layout.PictureInset;
  layout.CanvasHeight = pictureHeight + 2 * layout.PictureInset + layout.Bottom;
  layout.MarginTop = layout.CanvasHeight - layout.BandInset - layout.Bottom;
  return layout;
}

void PaintBlankRows(TPixelGrid& rows, std::int64_t top, const FrameLayout& layout) {
  const CanvasRows canvas{rows, top};
  const TPixel white = FRGB(255, 255, 255);
  const std::int64_t W = layout.CanvasWidth, H = layout.CanvasHeight;
  const std::int64_t p = layout.PictureInset;
  const std::int64_t pictureRight = p + layout.PictureWidth;
  const std::int64_t pictureBottom = p + layout.PictureHeight;
  FillRect(canvas, 0, 0, W, p, white);
  FillRect(canvas, 0, pictureBottom, W, H, white);
  FillRect(canvas, 0, p, p, pictureBottom, white);
  FillRect(canvas, pictureRight, p, W, pictureBottom, white);
}

TPixelBuffer MakeCanvas(const FrameLayout& layout) {
  RequireFramableSize(layout.CanvasWidth, layout.CanvasHeight);
  TPixelBuffer canvas(static_cast<int>(layout.CanvasWidth), static_cast<int>(layout.CanvasHeight));
  PaintBlankRows(canvas, 0, layout);
  return canvas;
}

void PlacePictureRows(TPixelGrid& rows, std::int64_t top, const FrameLayout& layout,
                      const TPixelBuffer& picture) {
  DrawAt({rows, top}, picture, layout.PictureInset, layout.PictureInset);
}

void PaintFrameRows(TPixelGrid& rows, std::int64_t top, const FrameLayout& layout,
                    const ConversionOptions& options, const TPixelBuffer* signature,
                    const Caption& caption) {
  const CanvasRows canvas{rows, top};
  const std::int64_t W = layout.CanvasWidth, H = layout.CanvasHeight;
  const std::int64_t o = layout.Outer, c = layout.BandInset;
  PaintBand(canvas, 0, 0, W, H, o, options.OuterColor);
  PaintBand(canvas, o, o, W - o, H - o, layout.Mid, options.MidColor);
  PaintBand(canvas, c, c, W - c, layout.MarginTop, layout.Inner, options.InnerColor);
  if (!options.UseBottomSpace) return;
  PaintMargin(canvas, layout, options, signature);
  if (options.WriteExif) {
    CaptionPlace place{.CanvasWidth = ToInt(W),
                       .Inset = ToInt(c),
                       .MarginTop = ToInt(layout.MarginTop - top),
                       .HasSignature = signature != nullptr,
                       .SignatureWidth = signature ? signature->Width : 0,
                       .LeftAlign = options.LeftAlign};
    DrawCameraCaption(rows, caption, place);
  }
}

TPixelBuffer FramePicture(const TPixelBuffer& picture, const ConversionOptions& options,
                          const TPixelBuffer* signature, const Caption& caption) {
  FrameLayout layout = LayOutFrame(picture.Width, picture.Height, options);
  TPixelBuffer canvas = MakeCanvas(layout);
  PlacePictureRows(canvas, 0, layout, picture);
  PaintFrameRows(canvas, 0, layout, options, signature, caption);
  return canvas;
}

}  // namespace framara
