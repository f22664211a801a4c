#include "pipeline/FrameSource.h"

#include <cstdio>
#include <istream>
#include <optional>

#include "codec/JpegCodec.h"
#include "codec/JpegMarkers.h"
#include "common/RegularFile.h"
#include "common/UserError.h"
#include "exif/CameraInfo.h"
#include "imaging/Orientation.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/FramePicture.h"
#include "pipeline/GrayConversion.h"

namespace framara {
namespace {

unsigned AdjustFlagsOf(const ConversionOptions& options) {
  return (options.SharpenBeforeResize ? AdjustSharpen : 0u) |
         (options.GaussianBlurAfterResize ? AdjustBlur : 0u) |
         (options.EmbossAfterResize ? AdjustEmboss : 0u) |
         (options.InvertAfterResize ? AdjustInvert : 0u);
}

// The size auto resize brings the picture to, or none when the picture keeps its own. A
// fixed width of zero or below gives a size no picture can have; such a picture keeps its own
// size rather than failing the run. A size beyond the picture limit goes on to the adjustment,
// which reports it as its failure and leaves the picture as decoded.
std::optional<PictureSize> AdjustTarget(PictureSize picture, const ConversionOptions& options) {
  if (!options.UseAutoResize) return std::nullopt;
  const PictureSize target =
      TargetSize(picture, options.FixedWidth, options.NoUpscale, options.PortraitByHeight);
  if (target.Width <= 0 || target.Height <= 0 || target.Width == picture.Width) {
    return std::nullopt;
  }
  return target;
}

// A whole picture adjusted, or none when the adjustment failed. An error that escapes the
// adjustment itself is reported with the run's own text.
std::optional<TPixelBuffer> AdjustWhole(TPixelBuffer& picture, PictureSize target,
                                        const ConversionOptions& options,
                                        MessageSink& messages) {
  try {
    return AdjustPicture(picture, target.Width, target.Height, AdjustFlagsOf(options),
                         options.SharpLevel, options.BlurLevel, messages);
  } catch (const std::exception&) {
    messages.ShowMessage(FormatMessage(Message::ResizingFailed), FormatMessage(Message::Title));
    return std::nullopt;
  }
}

// The picture decoded in colour and adjusted, or none when the adjustment failed. Without
// the sharpen the resize takes the rows as they are decoded, so the full-size picture is
// never held; the file is still decoded and checked to its end, as a whole decode does.
std::optional<TPixelBuffer> DecodeAndAdjust(JpegDecoder& decoder, PictureSize target,
                                            const ConversionOptions& options,
                                            MessageSink& messages, bool& dataEndedEarly) {
  const PictureSize source{decoder.Width(), decoder.Height()};
  const unsigned flags = AdjustFlagsOf(options);
  if (CanAdjustRows(source, flags)) {
    decoder.StartRows();
    std::optional<TPixelBuffer> adjusted = AdjustPictureRows(
        source, [&decoder](std::uint8_t* row) { decoder.ReadRow(row); }, target.Width,
        target.Height, flags, options.BlurLevel, messages);
    if (adjusted) decoder.FinishRows();
    dataEndedEarly = decoder.DataEndedEarly();
    return adjusted;
  }
  TPixelBuffer picture(source.Width, source.Height);
  decoder.DecodeInto(picture, 0, 0, false);
  dataEndedEarly = decoder.DataEndedEarly();
  return AdjustWhole(picture, target, options, messages);
}

// An unadjusted picture is decoded straight into its place on the canvas.
TPixelBuffer FrameDecoded(JpegDecoder& decoder, const ConversionOptions& options,
                          const TPixelBuffer* signature, const Caption& caption,
                          bool& dataEndedEarly) {
  const FrameLayout layout = LayOutFrame(decoder.Width(), decoder.Height(), options);
  TPixelBuffer canvas = MakeCanvas(layout);
  const int inset = static_cast<int>(layout.PictureInset);
  decoder.DecodeInto(canvas, inset, inset, options.Grayscale);
  dataEndedEarly = decoder.DataEndedEarly();
  PaintFrame(canvas, layout, options, signature, caption);
  return canvas;
}

TPixelBuffer FrameAdjusted(TPixelBuffer& picture, const ConversionOptions& options,
                           const TPixelBuffer* signature, const Caption& caption) {
  if (options.Grayscale) ConvertToGray(picture);
  return FramePicture(picture, options, signature, caption);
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

SourceMetadata MetadataOf(const JpegDecoder& decoder, const ConversionOptions& options) {
  const std::vector<JpegMarker> markers = decoder.Markers();
  SourceMetadata metadata;
  if (options.KeepIcc) metadata.IccProfile = AssembleIccProfile(markers);
  if (options.KeepExif) {
    if (const std::optional<std::string_view> exif = FindExifPayload(markers)) {
      metadata.ExifPayload = std::string(*exif);
    }
  }
  return metadata;
}

int OrientationOf(const JpegDecoder& decoder, const ConversionOptions& options) {
  return options.AutoRotate ? ExifOrientation(decoder.Markers()) : 1;
}

// A picture stored sideways or mirrored: decoded whole, turned upright, and only then given
// to the resize rule, so that the portrait rule sees the sides a viewer shows.
TPixelBuffer DecodeUpright(std::FILE* file, const std::string& path, int orientation,
                           bool& dataEndedEarly) {
  std::rewind(file);
  JpegDecoder decoder(file, path);
  TPixelBuffer decoded(decoder.Width(), decoder.Height());
  decoder.DecodeInto(decoded, 0, 0, false);
  dataEndedEarly = decoder.DataEndedEarly();
  return TurnUpright(decoded, orientation);
}

TPixelBuffer FrameTurned(std::FILE* file, const std::string& path, int orientation,
                         const ConversionOptions& options, const TPixelBuffer* signature,
                         const Caption& caption, MessageSink& messages, bool& dataEndedEarly) {
  TPixelBuffer upright = DecodeUpright(file, path, orientation, dataEndedEarly);
  const std::optional<PictureSize> target =
      AdjustTarget({upright.Width, upright.Height}, options);
  if (!target) return FrameAdjusted(upright, options, signature, caption);
  std::optional<TPixelBuffer> adjusted = AdjustWhole(upright, *target, options, messages);
  // The adjustment may have changed the pixels before it failed: decode afresh.
  if (!adjusted) adjusted = DecodeUpright(file, path, orientation, dataEndedEarly);
  return FrameAdjusted(*adjusted, options, signature, caption);
}

}  // namespace

FramedPicture FrameSource(const std::string& path, const ConversionOptions& options,
                          const TPixelBuffer* signature, CaptionFont& font,
                          MessageSink& messages) {
  const FileHandle file = OpenRegularFileOrThrow(path);
  const Caption caption{CaptionCameraInfo(file.get(), path, options), &font};
  FramedPicture framed;
  std::optional<TPixelBuffer> adjusted;
  {
    JpegDecoder decoder(file.get(), path);
    framed.Source = MetadataOf(decoder, options);
    const int orientation = OrientationOf(decoder, options);
    if (!IsUpright(orientation)) {
      framed.Canvas = FrameTurned(file.get(), path, orientation, options, signature, caption,
                                  messages, framed.DataEndedEarly);
      return framed;
    }
    const std::optional<PictureSize> target =
        AdjustTarget({decoder.Width(), decoder.Height()}, options);
    if (!target) {
      framed.Canvas = FrameDecoded(decoder, options, signature, caption, framed.DataEndedEarly);
      return framed;
    }
    adjusted = DecodeAndAdjust(decoder, *target, options, messages, framed.DataEndedEarly);
  }
  if (adjusted) {
    framed.Canvas = FrameAdjusted(*adjusted, options, signature, caption);
    return framed;
  }
  // The adjustment may have changed the decoded pixels before it failed: decode afresh.
  std::rewind(file.get());
  JpegDecoder decoder(file.get(), path);
  framed.Canvas = FrameDecoded(decoder, options, signature, caption, framed.DataEndedEarly);
  return framed;
}

}  // namespace framara
