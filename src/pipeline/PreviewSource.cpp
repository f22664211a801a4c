#include "pipeline/PreviewSource.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "codec/JpegCodec.h"
#include "codec/JpegMarkers.h"
#include "common/RegularFile.h"
#include "common/RowBands.h"
#include "common/UserError.h"
#include "exif/ExifReader.h"
#include "imaging/Orientation.h"
#include "pipeline/CameraCaption.h"
#include "pipeline/FramePicture.h"
#include "pipeline/FrameSource.h"
#include "pipeline/GrayConversion.h"

namespace framara {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::optional<std::string> bytes = ReadRegularFile(path);
  if (!bytes) throw UserError(Message::CannotOpenFile, path);
  return std::move(*bytes);
}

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

}  // namespace

ConversionOptions PreviewOptions(const ControlValues& controls, const AdvancedOptions& advanced) {
  return GatherOptions(controls, advanced, StartOptionsOf(controls));
}

PreviewSource::PreviewSource(const std::string& path) : path_(path), bytes_(ReadWholeFile(path)) {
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
  luminance_.reset();
  Decode();
}

PreviewSource::PictureKey PreviewSource::KeyOf(const ConversionOptions& options) {
  return {options.AutoRotate,          options.Grayscale,
          options.UseAutoResize,       options.FixedWidth,
          options.NoUpscale,           options.PortraitByHeight,
          options.SharpenBeforeResize, options.GaussianBlurAfterResize,
          options.EmbossAfterResize,   options.InvertAfterResize,
          options.SharpLevel,          options.BlurLevel};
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
  TPixelBuffer& upright = Upright(orientation);
  if (const std::optional<PictureSize> target =
          AdjustTarget({upright.Width, upright.Height}, options)) {
    // The sharpen works in place, on a copy; the other filters leave their source alone.
    std::optional<TPixelBuffer> sharpened;
    if (options.SharpenBeforeResize) sharpened.emplace(static_cast<const TPixelGrid&>(upright));
    changed_ = AdjustWhole(sharpened ? *sharpened : upright, *target, options, messages);
  }
  if (options.Grayscale && !changed_ && !IsUpright(orientation))
    changed_.emplace(static_cast<const TPixelGrid&>(upright));
  if (options.Grayscale && changed_) ConvertToGray(*changed_);
  picture_ = changed_ ? &*changed_ : options.Grayscale ? &Luminance() : &upright;
  pictureKey_ = key;
  return *picture_;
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
