#pragma once

#include <optional>
#include <string>

#include "exif/CameraInfo.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/MessageSink.h"

namespace framara {

class CaptionFont;

// The options a preview is framed under: the controls as they are now over the advanced
// options, with the widths, the margin and the fixed width read from their texts as a run
// reads them. Raises a UserError for a text that is not an integer.
ConversionOptions PreviewOptions(const ControlValues& controls, const AdvancedOptions& advanced);

// The picture at `path` upright and made small enough to fit `box`, its sides rounded to the
// nearest pixel and never enlarged, by the Lanczos filter from a decode at the reduced scale
// a run's resize would use. Raises a UserError for a file it cannot open or decode.
TPixelBuffer FittedPicture(const std::string& path, PictureSize box);

// One picture held decoded for its preview, so that it can be framed again whenever an option
// changes without reading its file again. Its file is read once: the bytes are kept, the
// picture is decoded whole and its camera data read at once; the gray decode a gray preview of
// an unadjusted upright picture shows is made from the kept bytes the first time it is asked
// for, and so is the decode at a reduced scale a large Lanczos reduction starts from (kept for
// the next options of the same scale). The picture turned upright and the picture adjusted
// are kept for the options that made them, so that a change of the bands, colours, margin or
// signature only paints a new canvas.
//
// Every canvas has the pixels of FrameSource's canvas for the same options, turned gray whole
// (bands included) when gray, as the written file gets them before they are coded.
class PreviewSource {
 public:
  // Raises a UserError for a file it cannot open or decode.
  explicit PreviewSource(const std::string& path);

  const std::string& Path() const { return path_; }

  // The picture framed under `options`. A failed adjustment is reported through `messages`,
  // as the run reports it, and the picture is framed as decoded; a canvas size the framing
  // refuses raises a UserError.
  TPixelBuffer Frame(const ConversionOptions& options, const TPixelBuffer* signature,
                     CaptionFont& font, MessageSink& messages);

 private:
  // The options the picture inside the frame depends on.
  struct PictureKey {
    bool AutoRotate, Grayscale, UseAutoResize;
    int FixedWidth;
    bool NoUpscale, PortraitByHeight, Sharpen, Blur, Emboss, Invert;
    int SharpLevel, BlurLevel;
    ResizeFilter Filter;
    int SharpenAfter;
    bool operator==(const PictureKey&) const = default;
  };
  static PictureKey KeyOf(const ConversionOptions& options);

  // The output's colours a decode depends on: a file that a profile describes is decoded
  // again, and what was made from it let go, when they change.
  struct ColourKey {
    OutputColour Colour = OutputColour::Keep;
    bool Gray = false;
    bool operator==(const ColourKey&) const = default;
  };
  void FollowColours(const ConversionOptions& options);
  void Decode();

  const TPixelBuffer& Picture(const ConversionOptions& options, MessageSink& messages);
  // The picture decoded at the reduced scale of its resize from `full` (its upright size) to
  // `target`, and turned upright; none when it is resized from its full size.
  TPixelBuffer* ReducedUpright(int orientation, PictureSize full, PictureSize target,
                               const ConversionOptions& options);
  TPixelBuffer& Upright(int orientation);
  const TPixelBuffer& Luminance();

  std::string path_;
  std::string bytes_;
  CameraInfo camera_;
  int orientation_ = 1;    // as the file's markers give it
  bool profiled_ = false;  // its colours depend on the output's
  ColourKey colours_;
  TPixelBuffer decoded_{0, 0};
  std::optional<TPixelBuffer> luminance_;
  std::optional<TPixelBuffer> turned_;
  int turnedOrientation_ = 1;
  std::optional<TPixelBuffer> reduced_;  // decoded at reducedEighths_ / 8, upright
  int reducedEighths_ = 8;
  int reducedOrientation_ = 1;
  // The picture of the last options: the adjusted or grayed one, or one of the above.
  std::optional<PictureKey> pictureKey_;
  std::optional<TPixelBuffer> changed_;
  const TPixelBuffer* picture_ = nullptr;
};

}  // namespace framara
