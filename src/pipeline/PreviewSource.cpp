#include "pipeline/PreviewSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "codec/JpegCodec.h"
#include "codec/JpegMarkers.h"
#include "common/RegularFile.h"
#include "common/RowBands.h"
#include "exif/ExifReader.h"
#include "imaging/Orientation.h"
#include "imaging/Resample.h"
#include "pipeline/CameraCaption.h"
#include "pipeline/FramePicture.h"
#include "pipeline/FrameSource.h"
#include "pipeline/GrayConversion.h"

namespace framara {
namespace {

// The kept bytes as a file for the decoder. An empty file gets a one-byte stream of nothing
// but a zero, which the decoder refuses as it refuses the empty file.
FileHandle MemoryFile(std::string& bytes) {
  static char kNothing[1] = {0};
  FileHandle file(bytes.empty() ? fmemopen(kNothing, 1, "rb")
                                : fmemopen(bytes.data(), bytes.size(), "rb"));
  if (!file) throw std::bad_alloc();
  return file;
}

// ConvertToGray of the whole canvas, its rows shared among the cores: the preview's canvas is
// camera-sized, and the gray is made again for every change.
void ConvertCanvasToGray(TPixelBuffer& canvas) {
  InRowBands(canvas.Height, [&canvas](int top, int bottom) {
    TPixelGrid band = canvas;
    band.Rows = canvas.Rows + top;
    band.Height = bottom - top;
    ConvertToGray(band);
  });
}

// side * numerator / denominator rounded to the nearest, and at least 1.
int RoundedRatio(int side, int numerator, int denominator) {
  return std::max(1, RoundedSide(side, numerator, denominator));
}

}  // namespace

ConversionOptions PreviewOptions(const ControlValues& controls, const AdvancedOptions& advanced) {
  return GatherOptions(controls, advanced, StartOptionsOf(controls));
}

TPixelBuffer FittedPicture(const std::string& path, PictureSize box) {
  JpegDecoder decoder(path);
  const int orientation = ExifOrientation(decoder.Markers());
  const PictureSize upright = UprightSize(decoder, orientation);
  // The side that meets the box is its own; the other is rounded.
  const bool byWidth =
      std::int64_t{box.Width} * upright.Height <= std::int64_t{box.Height} * upright.Width;
  const PictureSize fitted =
      byWidth ? PictureSize{box.Width, RoundedRatio(upright.Height, box.Width, upright.Width)}
              : PictureSize{RoundedRatio(upright.Width, box.Height, upright.Height), box.Height};
  const bool reduced = fitted.Width < upright.Width;
  const int eighths = reduced ? ReducedDecodeEighths(upright, fitted, AdjustSteps{}) : 8;
  if (eighths < 8) decoder.ScaleTo(eighths);
  TPixelBuffer decoded = DecodeWholeUpright(decoder, orientation);
  if (!reduced) return decoded;
  TPixelBuffer small(fitted.Width, fitted.Height);
  LanczosResize(decoded, small);
  return small;
}

PreviewSource::PreviewSource(const std::string& path)
    : path_(path), bytes_(ReadRegularFileOrThrow(path)) {
  camera_ = CameraInfoOf(ScanExifMemory(path_, bytes_));
  Decode();
}

void PreviewSource::Decode() {
  const FileHandle file = MemoryFile(bytes_);
  JpegDecoder decoder(file.get(), path_);
  const std::vector<JpegMarker> markers = decoder.Markers();
  orientation_ = ExifOrientation(markers);
  profiled_ = AssembleIccProfile(markers) || ExifMarksAdobeRgb(markers);
  decoder.SetOutputColour(colours_.Colour, colours_.Gray);
  decoded_ = TPixelBuffer(decoder.Width(), decoder.Height());
  decoder.DecodeInto(decoded_, 0, 0, false);
}

void PreviewSource::FollowColours(const ConversionOptions& options) {
  const ColourKey colours{options.OutputColours, options.Grayscale};
  if (!profiled_ || colours == colours_) return;
  colours_ = colours;
  pictureKey_.reset();
  changed_.reset();
  turned_.reset();
  reduced_.reset();
  luminance_.reset();
  Decode();
}

PreviewSource::PictureKey PreviewSource::KeyOf(const ConversionOptions& options) {
  return {options.AutoRotate,
          options.Grayscale,
          options.UseAutoResize,
          options.FixedWidth,
          options.NoUpscale,
          options.PortraitByHeight,
          options.SharpenBeforeResize,
          options.GaussianBlurAfterResize,
          options.EmbossAfterResize,
          options.InvertAfterResize,
          options.SharpLevel,
          options.BlurLevel,
          options.Filter,
          options.SharpenAfterResize};
}

TPixelBuffer PreviewSource::Frame(const ConversionOptions& options, const TPixelBuffer* signature,
                                  CaptionFont& font, MessageSink& messages) {
  FollowColours(options);
  const Caption caption{camera_, &font};
  TPixelBuffer canvas = FramePicture(Picture(options, messages), options, signature, caption);
  if (options.Grayscale) ConvertCanvasToGray(canvas);
  return canvas;
}

// As FrameSource makes it: a picture that is turned or adjusted turns gray by its colours, an
// upright one that keeps its size shows the file's own luminance. The picture is gray before
// the frame is painted, because a caption glyph reaching over it blends with its gray.
const TPixelBuffer& PreviewSource::Picture(const ConversionOptions& options,
                                           MessageSink& messages) {
  const PictureKey key = KeyOf(options);
  if (pictureKey_ == key) return *picture_;
  pictureKey_.reset();
  changed_.reset();
  const int orientation = options.AutoRotate ? orientation_ : 1;
  const PictureSize upright = UprightSize({decoded_.Width, decoded_.Height}, orientation);
  if (const std::optional<PictureSize> target = AdjustTarget(upright, options)) {
    // The sharpen works in place, on a copy; the other filters leave their source alone. A
    // large reduction starts from a decode at a reduced scale, as the run's does, and the
    // full-size picture is then never turned.
    TPixelBuffer* reduced = ReducedUpright(orientation, upright, *target, options);
    std::optional<TPixelBuffer> sharpened;
    if (!reduced && options.SharpenBeforeResize)
      sharpened.emplace(static_cast<const TPixelGrid&>(Upright(orientation)));
    changed_ = AdjustWhole(reduced     ? *reduced
                           : sharpened ? *sharpened
                                       : Upright(orientation),
                           *target, options, path_, messages);
  }
  if (options.Grayscale && !changed_ && !IsUpright(orientation))
    changed_.emplace(static_cast<const TPixelGrid&>(Upright(orientation)));
  if (options.Grayscale && changed_) ConvertToGray(*changed_);
  picture_ = changed_ ? &*changed_ : options.Grayscale ? &Luminance() : &Upright(orientation);
  pictureKey_ = key;
  return *picture_;
}

// The reduced decode is kept for the next options of the same scale; the sharpen, which would
// change it, never works from a reduced decode.
TPixelBuffer* PreviewSource::ReducedUpright(int orientation, PictureSize full, PictureSize target,
                                            const ConversionOptions& options) {
  const int eighths = ReducedScaleFor(full, target, options);
  if (eighths == 8) return nullptr;
  if (!reduced_ || reducedEighths_ != eighths || reducedOrientation_ != orientation) {
    reduced_.reset();
    const FileHandle file = MemoryFile(bytes_);
    JpegDecoder decoder(file.get(), path_);
    decoder.SetOutputColour(colours_.Colour, colours_.Gray);
    decoder.ScaleTo(eighths);
    reduced_ = DecodeWholeUpright(decoder, orientation);
    reducedEighths_ = eighths;
    reducedOrientation_ = orientation;
  }
  return &*reduced_;
}

TPixelBuffer& PreviewSource::Upright(int orientation) {
  if (IsUpright(orientation)) return decoded_;
  if (!turned_ || turnedOrientation_ != orientation) {
    turned_.reset();
    turned_ = TurnUpright(decoded_, orientation);
    turnedOrientation_ = orientation;
  }
  return *turned_;
}

const TPixelBuffer& PreviewSource::Luminance() {
  if (!luminance_) {
    const FileHandle file = MemoryFile(bytes_);
    JpegDecoder decoder(file.get(), path_);
    decoder.SetOutputColour(colours_.Colour, true);
    TPixelBuffer gray(decoder.Width(), decoder.Height());
    decoder.DecodeInto(gray, 0, 0, true);
    luminance_ = std::move(gray);
  }
  return *luminance_;
}

}  // namespace framara
