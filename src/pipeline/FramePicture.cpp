#include "pipeline/FramePicture.h"

#include <algorithm>
#include <cstring>

#include "pipeline/CameraCaption.h"
#include "codec/PictureLimits.h"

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

// Fills [left, right) x [top, bottom), clipped to the canvas.
void FillRect(TPixelGrid& canvas, std::int64_t left, std::int64_t top, std::int64_t right,
              std::int64_t bottom, TPixel colour) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, canvas.Width);
  bottom = std::min<std::int64_t>(bottom, canvas.Height);
  if (left >= right || top >= bottom) return;
  const std::size_t bytes = 3 * static_cast<std::size_t>(right - left);
  std::uint8_t* first = canvas.Rows[top] + 3 * left;
  for (std::size_t at = 0; at < bytes; at += 3) std::memcpy(first + at, &colour, 3);
  for (std::int64_t y = top + 1; y < bottom; ++y)
    std::memcpy(canvas.Rows[y] + 3 * left, first, bytes);
}

// The pixels inside [left, right) x [top, bottom) that lie less than `width` from its edge.
void PaintBand(TPixelGrid& canvas, std::int64_t left, std::int64_t top, std::int64_t right,
               std::int64_t bottom, std::int64_t width, Colour colour) {
  if (width <= 0) return;
  const TPixel pixel = PixelOf(colour);
  FillRect(canvas, left, top, right, std::min(top + width, bottom), pixel);
  FillRect(canvas, left, std::max(bottom - width, top), right, bottom, pixel);
  FillRect(canvas, left, top, std::min(left + width, right), bottom, pixel);
  FillRect(canvas, std::max(right - width, left), top, right, bottom, pixel);
}

// The signature at one end of the margin, the margin colour beside it (never under it).
void PaintMargin(TPixelGrid& canvas, const FrameLayout& layout, const ConversionOptions& options,
                 const TPixelBuffer* signature) {
  const std::int64_t c = layout.BandInset, top = layout.MarginTop;
  std::int64_t left = c, right = layout.CanvasWidth - c;
  if (signature) {
    if (options.LeftAlign) {
      signature->Draw(canvas, ToInt(left), ToInt(top));
      left += signature->Width;
    } else {
      right -= signature->Width;
      signature->Draw(canvas, ToInt(right), ToInt(top));
    }
  }
  FillRect(canvas, left, top, right, top + layout.Bottom, PixelOf(options.BottomColor));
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

TPixelBuffer MakeCanvas(const FrameLayout& layout) {
  RequireFramableSize(layout.CanvasWidth, layout.CanvasHeight);
  TPixelBuffer canvas(static_cast<int>(layout.CanvasWidth), static_cast<int>(layout.CanvasHeight));
  const TPixel white = FRGB(255, 255, 255);
  const std::int64_t p = layout.PictureInset;
  const std::int64_t pictureRight = p + layout.PictureWidth;
  const std::int64_t pictureBottom = p + layout.PictureHeight;
  FillRect(canvas, 0, 0, canvas.Width, p, white);
  FillRect(canvas, 0, pictureBottom, canvas.Width, canvas.Height, white);
  FillRect(canvas, 0, p, p, pictureBottom, white);
  FillRect(canvas, pictureRight, p, canvas.Width, pictureBottom, white);
  return canvas;
}

void PaintFrame(TPixelBuffer& canvas, const FrameLayout& layout, const ConversionOptions& options,
                const TPixelBuffer* signature, const Caption& caption) {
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
                       .MarginTop = ToInt(layout.MarginTop),
                       .HasSignature = signature != nullptr,
                       .SignatureWidth = signature ? signature->Width : 0,
                       .LeftAlign = options.LeftAlign};
    DrawCameraCaption(canvas, caption, place);
  }
}

TPixelBuffer FramePicture(const TPixelBuffer& picture, const ConversionOptions& options,
                          const TPixelBuffer* signature, const Caption& caption) {
  FrameLayout layout = LayOutFrame(picture.Width, picture.Height, options);
  TPixelBuffer canvas = MakeCanvas(layout);
  picture.Draw(canvas, ToInt(layout.PictureInset), ToInt(layout.PictureInset));
  PaintFrame(canvas, layout, options, signature, caption);
  return canvas;
}

}  // namespace framara
