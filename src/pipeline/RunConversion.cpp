#include "pipeline/RunConversion.h"

#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <new>
#include <optional>

#include "codec/JpegCodec.h"
#include "codec/PictureLimits.h"
#include "common/IntegerText.h"
#include "common/RegularFile.h"
#include "common/UserError.h"
#include "exif/CameraInfo.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/FramePicture.h"
#include "pipeline/GrayConversion.h"
#include "pipeline/OutputFiles.h"
#include "text/BmpReader.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

constexpr const char* kTitle = "Framara";

// What the run takes once at its start and keeps for every picture.
struct RunStart {
  RunMode Mode = RunMode::Run;
  RunDate Date;
  AdvancedOptions Advanced;
  StartOptions Fixed;
};

void CreateOutputDirectory(const std::string& directory) {
  if (directory.empty()) throw UserError(Message::UnableToCreateDirectory, std::string_view{});
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return;
  std::filesystem::create_directories(directory, error);
  if (!std::filesystem::is_directory(directory, error)) {
    throw UserError(Message::CannotCreateDirectory, std::string_view{});
  }
}

// The page is a convenience beside the pictures: one that cannot be created is reported
// once and the run writes its pictures without it.
std::unique_ptr<HtmlPage> OpenPage(const std::string& outputDirectory, MessageSink& messages) {
  try {
    return std::make_unique<HtmlPage>(outputDirectory);
  } catch (const UserError& error) {
    messages.ShowMessage(error.what(), kTitle);
    return nullptr;
  }
}

// The options of one picture: the controls as they are now over what the start fixed.
ConversionOptions GatherOptions(const RunStart& start, const ControlValues& controls) {
  const int fixedWidth = controls.UseAutoResize ? IntegerOrThrow(controls.FixedWidthText) : 0;
  return {controls, start.Advanced, start.Fixed, fixedWidth};
}

// The page's line format puts a slash between the address and the name, so one trailing
// slash of the address is dropped: the default "http://" gives "http://name".
std::string AddressPrefix(std::string address) {
  if (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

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
std::optional<PictureSize> AdjustTarget(const JpegDecoder& decoder,
                                        const ConversionOptions& options) {
  if (!options.UseAutoResize) return std::nullopt;
  const PictureSize target = TargetSize({decoder.Width(), decoder.Height()}, options.FixedWidth,
                                        options.NoUpscale, options.PortraitByHeight);
  if (target.Width <= 0 || target.Height <= 0 || target.Width == decoder.Width()) {
    return std::nullopt;
  }
  return target;
}

// The picture decoded in colour and adjusted, or none when the adjustment failed. Without
// the sharpen the resize takes the rows as they are decoded, so the full-size picture is
// never held; the file is still decoded and checked to its end, as a whole decode does.
std::optional<TPixelBuffer> DecodeAndAdjust(JpegDecoder& decoder, PictureSize target,
                                            const ConversionOptions& options,
                                            MessageSink& messages) {
  const PictureSize source{decoder.Width(), decoder.Height()};
  const unsigned flags = AdjustFlagsOf(options);
  if (CanAdjustRows(source, flags)) {
    decoder.StartRows();
    std::optional<TPixelBuffer> adjusted = AdjustPictureRows(
        source, [&decoder](std::uint8_t* row) { decoder.ReadRow(row); }, target.Width,
        target.Height, flags, options.BlurLevel, messages);
    if (adjusted) decoder.FinishRows();
    return adjusted;
  }
  TPixelBuffer picture(source.Width, source.Height);
  decoder.DecodeInto(picture, 0, 0, false);
  try {
    return AdjustPicture(picture, target.Width, target.Height, flags, options.SharpLevel,
                         options.BlurLevel, messages);
  } catch (const std::exception&) {
    messages.ShowMessage("이미지 Resizing 중 오류발생", kTitle);
    return std::nullopt;
  }
}

// An unadjusted picture is decoded straight into its place on the canvas.
TPixelBuffer FrameDecoded(JpegDecoder& decoder, const ConversionOptions& options,
                          const TPixelBuffer* signature, const Caption& caption) {
  const FrameLayout layout = LayOutFrame(decoder.Width(), decoder.Height(), options);
  TPixelBuffer canvas = MakeCanvas(layout);
  const int inset = static_cast<int>(layout.PictureInset);
  decoder.DecodeInto(canvas, inset, inset, options.Grayscale);
  PaintFrame(canvas, layout, options, signature, caption);
  return canvas;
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

// The source is opened once: the caption's camera data and every decode read the same file.
TPixelBuffer FrameSource(const std::string& path, const ConversionOptions& options,
                         const TPixelBuffer* signature, CaptionFont& font,
                         MessageSink& messages) {
  const FileHandle file = OpenRegularFileOrThrow(path);
  const Caption caption{CaptionCameraInfo(file.get(), path, options), &font};
  std::optional<TPixelBuffer> adjusted;
  {
    JpegDecoder decoder(file.get(), path);
    const std::optional<PictureSize> target = AdjustTarget(decoder, options);
    if (!target) return FrameDecoded(decoder, options, signature, caption);
    adjusted = DecodeAndAdjust(decoder, *target, options, messages);
  }
  if (!adjusted) {
    // The adjustment may have changed the decoded pixels before it failed: decode afresh.
    std::rewind(file.get());
    JpegDecoder decoder(file.get(), path);
    return FrameDecoded(decoder, options, signature, caption);
  }
  if (options.Grayscale) ConvertToGray(*adjusted);
  return FramePicture(*adjusted, options, signature, caption);
}

class Run {
 public:
  Run(RunHost& host, RunMode mode) : host_(host) { start_.Mode = mode; }

  void Execute() {
    const int count = host_.RowCount();
    if (count <= 0) {
      host_.ShowMessage("변환할 파일을 선택해 주세요", "알림");
      return;
    }
    Start(count);
    for (int row = 0; row < count; ++row) {
      if (!HandleRow(row, count)) break;
    }
    if (page_) page_->Close();
    if (start_.Mode == RunMode::Run) {
      host_.ProgressFinish();
      host_.PlayCompletionSound();
    }
  }

 private:
  void Start(int count) {
    start_.Date = host_.Today();
    const ControlValues controls = host_.ReadControls();
    CreateOutputDirectory(controls.OutputDirectory);
    start_.Advanced = host_.ReadAdvancedOptions();
    start_.Advanced.AutoSrcUrl = AddressPrefix(start_.Advanced.AutoSrcUrl);
    start_.Fixed.InnerBorder = IntegerOrThrow(controls.InnerBorderText);
    start_.Fixed.MidBorder = IntegerOrThrow(controls.MidBorderText);
    start_.Fixed.OuterBorder = IntegerOrThrow(controls.OuterBorderText);
    start_.Fixed.BottomSpace = IntegerOrThrow(controls.BottomSpaceText);
    if (start_.Mode == RunMode::Run && start_.Advanced.AutoCreateHtml) {
      page_ = OpenPage(controls.OutputDirectory, host_);
    }
    start_.Fixed.SignatureFile = controls.SignatureFile;
    if (!start_.Fixed.SignatureFile.empty()) {
      signature_ = std::make_unique<TPixelBuffer>(ReadBmpFile(start_.Fixed.SignatureFile));
    }
    if (start_.Mode == RunMode::Run) host_.ProgressStart(count);
  }

  // False when the run has nothing more to do after this row.
  bool HandleRow(int row, int count) {
    const bool preview = start_.Mode == RunMode::Preview;
    const int previewIndex = host_.SelectedRow();
    if (preview && row < previewIndex) return true;
    // A row removed during the run: the list now ends before it, and so does the run.
    const std::optional<std::string> path = host_.RowPath(row);
    if (!path) return false;
    if (!preview) {
      host_.ProgressShow(FileNamePart(*path),
                         std::to_string(row + 1) + " / " + std::to_string(count));
    }
    host_.ProcessEvents();
    try {
      FrameRow(row, *path);
    } catch (const UserError& error) {
      if (preview || !host_.ContinueAfterError(*path, error.what())) throw;
    }
    if (preview) return false;
    host_.ProgressAdvance();
    return true;
  }

  void FrameRow(int row, const std::string& path) {
    try {
      const ConversionOptions options = GatherOptions(start_, host_.ReadControls());
      const TPixelBuffer canvas = FrameSource(path, options, signature_.get(), font_, host_);
      if (start_.Mode == RunMode::Preview) {
        host_.ShowPreview(canvas);
      } else {
        WritePicture(canvas, row + 1, path, options, start_.Date, page_.get(), host_);
      }
    } catch (const std::bad_alloc&) {
      throw UserError(Message::OutOfMemory, std::string_view{});
    } catch (const UserError&) {
      throw;
    } catch (const std::exception& error) {
      // Any other failure of one picture (a file system error, say) is that picture's error
      // too, so the command line can report it and go on.
      throw UserError(error.what());
    }
  }

  RunHost& host_;
  RunStart start_;
  std::unique_ptr<HtmlPage> page_;
  std::unique_ptr<TPixelBuffer> signature_;
  // Looked up when the first caption is drawn, then kept for every picture of the run.
  CaptionFont font_;
};

}  // namespace

void RunConversion(RunHost& host, RunMode mode) {
  Run(host, mode).Execute();
}

}  // namespace framara
