#include "pipeline/RunConversion.h"

#include <filesystem>
#include <memory>
#include <new>
#include <optional>

#include "common/IntegerText.h"
#include "common/UserError.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/FrameSource.h"
#include "pipeline/GrayConversion.h"
#include "pipeline/OutputFiles.h"
#include "text/BmpReader.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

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

// The page is a convenience beside the pictures: one that cannot be created or put in place
// is reported once, and the run writes its pictures without it.
std::unique_ptr<HtmlPage> OpenPage(const std::string& outputDirectory, RunHost& host) {
  try {
    return std::make_unique<HtmlPage>(outputDirectory);
  } catch (const UserError& error) {
    host.PageNotWritten(error.what());
    return nullptr;
  }
}

void ClosePage(std::unique_ptr<HtmlPage>& page, RunHost& host) {
  if (!page) return;
  try {
    page->Close();
  } catch (const UserError& error) {
    host.PageNotWritten(error.what());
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

class Run {
 public:
  Run(RunHost& host, RunMode mode) : host_(host) { start_.Mode = mode; }

  void Execute() {
    const int count = host_.RowCount();
    if (count <= 0) {
      host_.ShowMessage(FormatMessage(Message::NothingToConvert),
                        FormatMessage(Message::NoticeCaption));
      return;
    }
    Start(count);
    for (int row = 0; row < count; ++row) {
      if (!HandleRow(row, count)) break;
    }
    ClosePage(page_, host_);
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
      if (start_.Mode == RunMode::Preview) {
        FramedPicture framed = FrameSource(path, options, signature_.get(), font_, host_);
        // The preview shows the pixels the file would get, gray bands included.
        if (options.Grayscale) ConvertToGray(framed.Canvas);
        host_.ShowPreview(framed.Canvas);
      } else {
        FrameAndWritePicture(path, row + 1, options, signature_.get(), font_, start_.Date,
                             page_.get(), host_);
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
