#include "pipeline/OutputFiles.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

#include "codec/JpegCodec.h"
#include "codec/JpegMarkers.h"
#include "common/UserError.h"
#include "exif/ExifWriter.h"
#include "pipeline/FramePicture.h"
#include "pipeline/RowPipe.h"
#include "pipeline/WorkerPool.h"

namespace framara {
namespace {

std::string SerialText(int rowNumber, const ConversionOptions& options, const RunDate& runDate) {
  char text[64];
  if (options.SelIndex == 1) {
    std::snprintf(text, sizeof text, "%04d%02d%02d-%03d", runDate.Year, runDate.Month, runDate.Day,
                  rowNumber);
  } else {
    std::snprintf(text, sizeof text, "%03d", rowNumber);
  }
  return text;
}

std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char character : text) {
    switch (character) {
      case '"':
        escaped += "&quot;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

// A name as a part of an address: ASCII letters, digits and "-", "_", ".", "~" as they are,
// every other byte (a blank, markup, the bytes of a Hangul name) as %XX.
std::string PercentEncoded(const std::string& name) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(name.size());
  for (const char character : name) {
    const auto byte = static_cast<unsigned char>(character);
    const bool plain = byte < 0x80 && std::isalnum(byte);
    if (plain || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
      encoded += character;
    } else {
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    }
  }
  return encoded;
}

// Only a file of that name is asked about: a folder in the way is no file to replace, and
// writing over it fails with the normal error.
bool FileExists(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// How the framed picture is written: the quality, gray or colour with the sampling of the
// CHROMA setting, the Huffman tables and the scans, the profile that describes its colours,
// and a fresh Exif block of the source's camera fields with the output's own size. Its
// orientation is the source's where the pixels were left as stored (without AUTO_ROTATE), so
// that viewers still turn them; turned pixels are upright.
EncodeSettings EncodeSettingsFor(std::int64_t width, std::int64_t height,
                                 const SourceMetadata& source, const ConversionOptions& options) {
  EncodeSettings settings = PictureEncodeSettings(options);
  if (source.IccProfile) settings.IccChunks = IccProfileChunks(*source.IccProfile);
  if (options.KeepExif) {
    CameraFields camera = source.ExifPayload ? CameraFieldsOf(*source.ExifPayload) : CameraFields{};
    if (options.AutoRotate) camera.Orientation = 1;
    settings.ExifPayload = BuildExifPayload(camera, static_cast<std::uint32_t>(width),
                                            static_cast<std::uint32_t>(height));
  }
  return settings;
}

// A full disk shows as a library error; the user is told what could not be written, and the
// flush of the failed file says why.
[[noreturn]] void RethrowWriteFailure(AtomicFile* file) {
  try {
    throw;
  } catch (const UserError&) {
    if (file && file->Stream() && std::ferror(file->Stream())) file->Flush();
    throw;
  }
}

// The output file of a canvas that is encoded as its rows are made. A failure to create or
// write the file is kept, and the rows that follow are dropped, until Commit raises it: the
// user hears of it only after the source has been read and the page and the overwrite
// question have had their turn, as with a canvas that is written whole.
class StreamedFile {
 public:
  StreamedFile(const std::string& path, const FrameLayout& layout, const SourceMetadata& source,
               const ConversionOptions& options) {
    try {
      file_.emplace(path, Message::CannotCreateFile);
      encoder_.emplace(file_->Stream(), static_cast<int>(layout.CanvasWidth),
                       static_cast<int>(layout.CanvasHeight),
                       EncodeSettingsFor(layout.CanvasWidth, layout.CanvasHeight, source, options));
    } catch (const UserError&) {
      Fail();
    }
  }

  void Take(const TPixelGrid& rows) {
    if (failure_) return;
    try {
      encoder_->WriteRows(rows.Rows, rows.Height);
    } catch (const UserError&) {
      Fail();
    }
  }

  // Completes the file, to be put in place by the caller, or gives the failure kept.
  StreamedPicture Finish(const std::string& decodeWarning) {
    if (!failure_) {
      try {
        encoder_->Finish();
      } catch (const UserError&) {
        Fail();
      }
    }
    StreamedPicture picture;
    picture.DecodeWarning = decodeWarning;
    picture.WriteFailure = failure_;
    encoder_.reset();
    if (!failure_) picture.File.emplace(std::move(*file_));
    return picture;
  }

 private:
  void Fail() {
    try {
      RethrowWriteFailure(file_ ? &*file_ : nullptr);
    } catch (const UserError&) {
      failure_ = std::current_exception();
    }
  }

  std::optional<AtomicFile> file_;
  std::optional<JpegEncoder> encoder_;
  std::exception_ptr failure_;
};

}  // namespace

EncodeSettings PictureEncodeSettings(const ConversionOptions& options) {
  EncodeSettings settings = EncodeSettings::Plain(options.Quality, options.Grayscale);
  settings.Sampling = ChromaSamplingFor(options.Chroma, options.Quality);
  settings.Tables = options.Tables;
  settings.Progressive = options.Progressive;
  return settings;
}

AtomicFile EncodeFile(const TPixelGrid& canvas, const SourceMetadata& source,
                      const std::string& path, const ConversionOptions& options) {
  AtomicFile file(path, Message::CannotCreateFile);
  try {
    EncodeJpeg(canvas, file.Stream(),
               EncodeSettingsFor(canvas.Width, canvas.Height, source, options));
  } catch (const UserError&) {
    RethrowWriteFailure(&file);
  }
  return file;
}

StreamedPicture FrameIntoFile(const std::string& sourcePath, const std::string& outputPath,
                              const ConversionOptions& options, const TPixelBuffer* signature,
                              CaptionFont& font, MessageSink& messages,
                              MemoryBudget::Turn* memoryTurn) {
  SourceFrame frame(sourcePath, options, signature, font, messages, memoryTurn);
  const FrameLayout& layout = frame.Layout();
  StreamedFile file(outputPath, layout, frame.Source(), options);
  const auto make = [&](TPixelGrid& rows, std::int64_t top) {
    PaintBlankRows(rows, top, layout);
    frame.PaintRows(rows, top);
  };
  const auto take = [&](const TPixelGrid& rows) { file.Take(rows); };
  const bool overlap = frame.DecodesRows() && CoreCount() > 1;
  PassRows(static_cast<int>(layout.CanvasWidth), layout.CanvasHeight, overlap, make, take);
  frame.Finish();
  return file.Finish(frame.DecodeWarning());
}

std::string FileNamePart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string OutputFileName(const std::string& sourcePath, int rowNumber,
                           const ConversionOptions& options, const RunDate& runDate) {
  if (!options.BatchFilenameConversion) return FileNamePart(sourcePath);
  return options.Prefix + SerialText(rowNumber, options, runDate) + ".jpg";
}

std::string HtmlLine(const std::string& srcUrl, const std::string& fileName) {
  return "<img src=\"" + EscapeHtml(srcUrl) + "/" + PercentEncoded(fileName) + "\"><br><br>\r\n";
}

std::string PagePath(const std::string& outputDirectory) {
  return outputDirectory + "/photo.html";
}

HtmlPage::HtmlPage(const std::string& outputDirectory)
    : path_(PagePath(outputDirectory)),
      file_(std::make_unique<AtomicFile>(path_, Message::CannotCreateFile)) {}

void HtmlPage::AddLine(const std::string& srcUrl, const std::string& fileName) {
  if (!file_) return;
  std::fputs(HtmlLine(srcUrl, fileName).c_str(), file_->Stream());
  ++lines_;
}

void HtmlPage::Close() {
  if (!file_) return;
  std::unique_ptr<AtomicFile> file = std::move(file_);
  file->Commit();
}

OutputPlace OutputPlaceOf(const std::string& sourcePath, int rowNumber,
                          const ConversionOptions& options, const RunDate& runDate) {
  std::string name = OutputFileName(sourcePath, rowNumber, options, runDate);
  std::string path = options.OutputDirectory + "/" + name;
  return {std::move(name), std::move(path)};
}

bool AsksBeforeWriting(const OutputPlace& place, const AdvancedOptions& options) {
  return !options.Overwrite && FileExists(place.Path);
}

PlannedWrite PlannedWriteOf(const OutputPlace& place, const AdvancedOptions& options) {
  if (AsksBeforeWriting(place, options)) return PlannedWrite::AskFirst;
  return FileExists(place.Path) ? PlannedWrite::Replace : PlannedWrite::New;
}

bool MayWrite(const OutputPlace& place, const AdvancedOptions& options, RunQuestions* questions) {
  if (!AsksBeforeWriting(place, options)) return true;
  return questions != nullptr &&
         questions->AskOverwrite(FormatMessage(Message::OverwriteQuestion, place.Name),
                                 FormatMessage(Message::OverwriteCaption));
}

}  // namespace framara
