#include "pipeline/FrameSource.h"

#include <cstdio>
#include <istream>
#include <optional>
#include <span>
#include <vector>

#include "codec/JpegCodec.h"
#include "codec/JpegMarkers.h"
#include "codec/PictureLimits.h"
#include "common/RegularFile.h"
#include "common/UserError.h"
#include "exif/CameraInfo.h"
#include "imaging/Orientation.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/FramePicture.h"
#include "pipeline/GrayConversion.h"
#include "pipeline/PictureMemory.h"
#include "pipeline/UprightDecode.h"

namespace framara {

AdjustSteps StepsOf(const ConversionOptions& options) {
  return {.Flags = (options.SharpenBeforeResize ? AdjustSharpen : 0u) |
                   (options.GaussianBlurAfterResize ? AdjustBlur : 0u) |
                   (options.EmbossAfterResize ? AdjustEmboss : 0u) |
                   (options.InvertAfterResize ? AdjustInvert : 0u),
          .SharpLevel = options.SharpLevel,
          .BlurLevel = options.BlurLevel,
          .Filter = options.Filter,
          .SharpenAfter = options.SharpenAfterResize};
}

std::optional<PictureSize> AdjustTarget(PictureSize picture, const ConversionOptions& options) {
  if (!options.UseAutoResize) return std::nullopt;
  const PictureSize target = TargetSize(picture, options.FixedWidth, options.NoUpscale,
                                        options.PortraitByHeight, options.Filter);
  if (target.Width <= 0 || target.Height <= 0 || target.Width == picture.Width) {
    return std::nullopt;
  }
  return target;
}

PictureSize UprightSize(PictureSize stored, int orientation) {
  return SwapsSides(orientation) ? PictureSize{stored.Height, stored.Width} : stored;
}

PictureSize UprightSize(const JpegDecoder& decoder, int orientation) {
  return UprightSize({decoder.Width(), decoder.Height()}, orientation);
}

// An upright picture is decoded straight into its buffer; a turned one is turned as it is
// decoded, so it is never held twice.
TPixelBuffer DecodeWholeUpright(JpegDecoder& decoder, int orientation) {
  if (!IsUpright(orientation)) return DecodeUpright(decoder, orientation);
  TPixelBuffer decoded(decoder.Width(), decoder.Height());
  decoder.DecodeInto(decoded, 0, 0, false);
  return decoded;
}

int ReducedScaleFor(PictureSize upright, PictureSize target, const ConversionOptions& options) {
  return ReducedDecodeEighths(upright, target, StepsOf(options));
}

void ScaleForTarget(JpegDecoder& decoder, PictureSize upright, PictureSize target,
                    const ConversionOptions& options) {
  const int eighths = ReducedScaleFor(upright, target, options);
  if (eighths < 8) decoder.ScaleTo(eighths);
}

std::optional<TPixelBuffer> AdjustWhole(TPixelBuffer& picture, PictureSize target,
                                        const ConversionOptions& options, std::string_view path,
                                        MessageSink& messages) {
  try {
    return AdjustPicture(picture, target, StepsOf(options), path, messages);
  } catch (const std::exception&) {
    messages.ShowMessage(FormatMessage(Message::ResizingFailed), FormatMessage(Message::Title));
    return std::nullopt;
  }
}

namespace {

// The picture decoded in colour and adjusted, or none when the adjustment failed. A large
// reduction is decoded at a reduced scale. Without the sharpen the resize takes the rows as
// they are decoded (the bilinear one skips those it never uses), so the decoded picture is
// never held; the file is still read and checked to its end, as a whole decode does.
std::optional<TPixelBuffer> DecodeAndAdjust(JpegDecoder& decoder, PictureSize target,
                                            const ConversionOptions& options, std::string_view path,
                                            MessageSink& messages, std::string& decodeWarning) {
  ScaleForTarget(decoder, {decoder.Width(), decoder.Height()}, target, options);
  const PictureSize source{decoder.Width(), decoder.Height()};
  const AdjustSteps steps = StepsOf(options);
  if (CanAdjustRows(source, steps)) {
    decoder.StartRows();
    const RowSource rows{[&decoder](std::uint8_t* row) { decoder.ReadRow(row); },
                         [&decoder](int count) { decoder.SkipRows(count); }};
    std::optional<TPixelBuffer> adjusted =
        AdjustPictureRows(source, rows, target, steps, path, messages);
    if (adjusted) decoder.FinishRows();
    decodeWarning = decoder.Warning();
    return adjusted;
  }
  TPixelBuffer picture(source.Width, source.Height);
  decoder.DecodeInto(picture, 0, 0, false);
  decodeWarning = decoder.Warning();
  return AdjustWhole(picture, target, options, path, messages);
}

// The camera data of the open source, read only when the caption is drawn; the file is left
// at its start for the decoder.
CameraInfo CaptionCameraInfo(std::FILE* file, const std::string& path,
                             const ConversionOptions& options) {
  if (!options.UseBottomSpace || !options.WriteExif) return {};
  FileReadBuffer buffer(file);
  std::istream stream(&buffer);
  const CameraInfo camera = CameraInfoOf(ScanExifStream(path, stream));
  std::rewind(file);
  return camera;
}

// The decoder's colours planned for the output the options ask for.
void PlanColours(JpegDecoder& decoder, const ConversionOptions& options) {
  decoder.SetOutputColour(options.OutputColours, options.Grayscale);
}

SourceMetadata MetadataOf(const JpegDecoder& decoder, std::span<const JpegMarker> markers,
                          const ConversionOptions& options) {
  SourceMetadata metadata;
  if (options.KeepIcc) metadata.IccProfile = decoder.PixelProfile();
  if (options.KeepExif) {
    if (const std::optional<std::string_view> exif = FindExifPayload(markers)) {
      metadata.ExifPayload = std::string(*exif);
    }
  }
  return metadata;
}

int OrientationOf(std::span<const JpegMarker> markers, const ConversionOptions& options) {
  return options.AutoRotate ? ExifOrientation(markers) : 1;
}

// A picture stored sideways or mirrored, decoded afresh at its full size and turned upright.
TPixelBuffer ReadUpright(std::FILE* file, const std::string& path, int orientation,
                         const ConversionOptions& options, std::string& decodeWarning) {
  std::rewind(file);
  JpegDecoder decoder(file, path);
  PlanColours(decoder, options);
  TPixelBuffer upright = DecodeWholeUpright(decoder, orientation);
  decodeWarning = decoder.Warning();
  return upright;
}

// The picture of `decoder` (its header read, its colours planned), stored sideways or
// mirrored, upright and adjusted: the resize rule sees the sides a viewer shows, and a large
// reduction is decoded at a reduced scale. When the adjustment fails, `file` is decoded afresh.
TPixelBuffer TurnedPicture(JpegDecoder& decoder, std::FILE* file, const std::string& path,
                           int orientation, const ConversionOptions& options, MessageSink& messages,
                           std::string& decodeWarning) {
  const PictureSize upright = UprightSize(decoder, orientation);
  const std::optional<PictureSize> target = AdjustTarget(upright, options);
  if (target) ScaleForTarget(decoder, upright, *target, options);
  TPixelBuffer turned = DecodeWholeUpright(decoder, orientation);
  decodeWarning = decoder.Warning();
  if (!target) return turned;
  std::optional<TPixelBuffer> adjusted = AdjustWhole(turned, *target, options, path, messages);
  if (adjusted) return std::move(*adjusted);
  // The adjustment may have changed the pixels before it failed: decode afresh, the changed
  // picture let go first.
  turned = TPixelBuffer(0, 0);
  return ReadUpright(file, path, orientation, options, decodeWarning);
}

}  // namespace

SourceFrame::SourceFrame(const std::string& path, const ConversionOptions& options,
                         const TPixelBuffer* signature, CaptionFont& font, MessageSink& messages,
                         MemoryBudget::Turn* memoryTurn)
    : options_(options), signature_(signature), file_(OpenRegularFileOrThrow(path)) {
  caption_ = {CaptionCameraInfo(file_.get(), path, options), &font};
  decoder_.emplace(file_.get(), path);
  PlanColours(*decoder_, options);
  const std::vector<JpegMarker> markers = decoder_->Markers();
  source_ = MetadataOf(*decoder_, markers, options);
  const int orientation = OrientationOf(markers, options);
  if (memoryTurn)
    memory_ = memoryTurn->Take(PictureHeldBytes(*decoder_, orientation, options), path);
  if (!IsUpright(orientation)) {
    held_ =
        TurnedPicture(*decoder_, file_.get(), path, orientation, options, messages, decodeWarning_);
    decoder_.reset();
  } else if (const std::optional<PictureSize> target =
                 AdjustTarget({decoder_->Width(), decoder_->Height()}, options)) {
    held_ = DecodeAndAdjust(*decoder_, *target, options, path, messages, decodeWarning_);
    decoder_.reset();
    if (!held_) {
      // The adjustment may have changed the decoded pixels before it failed: decode afresh.
      std::rewind(file_.get());
      decoder_.emplace(file_.get(), path);
      PlanColours(*decoder_, options);
    }
  }
  if (held_ && options.Grayscale) ConvertToGray(*held_);
  layout_ = held_ ? LayOutFrame(held_->Width, held_->Height, options)
                  : LayOutFrame(decoder_->Width(), decoder_->Height(), options);
  RequireFramableSize(layout_.CanvasWidth, layout_.CanvasHeight);
  if (decoder_) decoder_->StartRows(options.Grayscale);
}

void SourceFrame::PaintRows(TPixelGrid& rows, std::int64_t top) {
  if (held_) {
    PlacePictureRows(rows, top, layout_, *held_);
  } else {
    DecodeRows(rows, top);
  }
  PaintFrameRows(rows, top, layout_, options_, signature_, caption_);
}

// Source row y goes to canvas row p + y. The rows above the canvas (negative bands cut the
// picture) are skipped; the decode stops at the canvas's last row.
void SourceFrame::DecodeRows(TPixelGrid& rows, std::int64_t top) {
  const std::int64_t inset = layout_.PictureInset;
  for (int row = 0; row < rows.Height; ++row) {
    const std::int64_t sourceRow = top + row - inset;
    if (sourceRow < 0) continue;
    const std::int64_t firstNeeded = std::min(sourceRow, layout_.PictureHeight);
    if (nextDecodedRow_ < firstNeeded) {
      decoder_->SkipRows(static_cast<int>(firstNeeded - nextDecodedRow_));
      nextDecodedRow_ = firstNeeded;
    }
    if (sourceRow >= layout_.PictureHeight) return;
    decoder_->ReadRowInto(rows.Rows[row], rows.Width, static_cast<int>(inset));
    ++nextDecodedRow_;
  }
}

void SourceFrame::Finish() {
  if (!decoder_) return;
  decoder_->EndRows();
  decodeWarning_ = decoder_->Warning();
  decoder_.reset();
}

FramedPicture FrameSource(const std::string& path, const ConversionOptions& options,
                          const TPixelBuffer* signature, CaptionFont& font, MessageSink& messages) {
  SourceFrame frame(path, options, signature, font, messages);
  FramedPicture framed;
  framed.Canvas = MakeCanvas(frame.Layout());
  frame.PaintRows(framed.Canvas, 0);
  frame.Finish();
  framed.Source = frame.Source();
  framed.DecodeWarning = frame.DecodeWarning();
  return framed;
}

}  // namespace framara
