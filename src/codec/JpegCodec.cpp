// The only file that speaks to libjpeg. Its error manager leaves a failing call with longjmp,
// so every function here that calls the library keeps to plain C data between setjmp and the
// call, and the C++ wrappers turn a failure into a UserError afterwards.
#include "codec/JpegCodec.h"

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

#include "codec/ColourConversion.h"
#include "codec/ColourProfiles.h"
#include "codec/JpegMarkers.h"
#include "codec/PictureLimits.h"
#include "common/RegularFile.h"
#include "common/UserError.h"

namespace framara {
namespace {

// Each scan of a multi-scan (progressive) picture is a pass over the blocks it covers, and in
// each block its work grows with the band of coefficients it codes or refines (Ss..Se), so a
// crafted file of many scans would hold the run for minutes. The scans' work is counted in
// coefficient units: in every block it covers a scan costs one unit per coefficient of its
// band, plus kUnitsPerBlockPass for visiting the block at all (a pass that refines nothing
// still costs about as much as eight coefficients of a plain decode, measured on large
// pictures); a plain decode costs kUnitsPerPlainDecode in every block of every component. The
// scans may cost at most kMaxPlainDecodes plain decodes. The library's own progression counts
// under four plain decodes, 100 scans of three- and seven-coefficient bands under nine (and
// take five times a plain decode). A file that repeats its scans is refused within the time of
// at most about 25 plain decodes: that much for scans of one coefficient that refine nothing,
// far less for wider ones.
constexpr std::int64_t kUnitsPerPlainDecode = 64;
constexpr std::int64_t kUnitsPerBlockPass = 8;
constexpr std::int64_t kMaxPlainDecodes = 16;

struct ErrorManager {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  bool TooManyScans = false;
  // The first warning of the library: its code (0 for none) and its text.
  int FirstWarning = 0;
  char FirstWarningText[JMSG_LENGTH_MAX] = {};
};

void LeaveByJump(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->Jump, 1);
}

// The library calls its progress monitor before each step of reading, which is where the
// work of each scan is counted: once the library has read a scan's header and before it
// decodes the scan's first row. A scan that would take the total past the budget leaves the
// library the way an error does.
struct ScanBudget {
  jpeg_progress_mgr Base;
  int CountedScans = 0;
  std::int64_t Units = 0;  // of the scans begun so far
  std::int64_t MaxUnits = 0;
};

// The work of the scan the library has just begun, in coefficient units.
std::int64_t ScanUnits(const jpeg_decompress_struct& info) {
  const std::int64_t blocks =
      std::int64_t{info.MCUs_per_row} * info.MCU_rows_in_scan * info.blocks_in_MCU;
  return blocks * (info.Se - info.Ss + 1 + kUnitsPerBlockPass);
}

void CountScanWork(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<ScanBudget*>(info->progress);
  if (info->input_scan_number == budget->CountedScans) return;
  budget->CountedScans = info->input_scan_number;
  budget->Units += ScanUnits(*info);
  if (budget->Units > budget->MaxUnits) {
    reinterpret_cast<ErrorManager*>(info->err)->TooManyScans = true;
    LeaveByJump(common);
  }
}

// The work of a plain decode of the picture: every block of every component once, whole.
std::int64_t PlainDecodeUnits(const jpeg_decompress_struct& info) {
  std::int64_t blocks = 0;
  for (int component = 0; component < info.num_components; ++component) {
    const jpeg_component_info& plane = info.comp_info[component];
    blocks += std::int64_t{plane.width_in_blocks} * plane.height_in_blocks;
  }
  return blocks * kUnitsPerPlainDecode;
}

// Warnings are not shown; the library decodes what it can (data that stops early is filled
// in gray, a damaged stretch of data as it comes) and the first warning is remembered for the
// caller to report. Trace messages (level 0 and above) are dropped.
void NoteWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* error = reinterpret_cast<ErrorManager*>(info->err);
  if (error->Base.num_warnings++ > 0) return;
  error->FirstWarning = error->Base.msg_code;
  error->Base.format_message(info, error->FirstWarningText);
}

// The first warning as a sentence naming the file, or nothing when there was none.
std::string WarningSentence(const ErrorManager& error, const std::string& path) {
  switch (error.FirstWarning) {
    case 0:
      return {};
    case JWRN_JPEG_EOF:    // the file ends
    case JWRN_HIT_MARKER:  // a scan's data does
      return FormatMessage(Message::DataEndedEarly, path);
  }
  return FormatMessage(Message::DataDamaged, path, error.FirstWarningText);
}

void InstallErrorManager(ErrorManager& error) {
  jpeg_std_error(&error.Base);
  error.Base.error_exit = LeaveByJump;
  error.Base.emit_message = NoteWarning;
}

// The library's failure in a sentence that names the file.
[[noreturn]] void ThrowDecodeFailure(const jpeg_decompress_struct& info, const ErrorManager& error,
                                     const std::string& path) {
  if (error.TooManyScans) throw UserError(Message::TooManyScans, path);
  const int parameter = error.Base.msg_parm.i[0];
  switch (error.Base.msg_code) {
    case JERR_BAD_PRECISION:
      if (parameter == 12) throw UserError(Message::TwelveBitJpeg, path);
      break;
    case JERR_SOF_UNSUPPORTED:  // lossless frames are C3, C7, CB and CF; the rest hierarchical
      if ((parameter & 0x03) == 0x03) throw UserError(Message::LosslessJpeg, path);
      break;
    case JERR_IMAGE_TOO_BIG:
      throw UserError(Message::PictureTooLarge,
                      PictureSizeText(info.image_width, info.image_height));
    case JERR_OUT_OF_MEMORY:
      throw UserError(Message::OutOfMemory, std::string_view{});
  }
  throw UserError(Message::UnreadableJpeg, path);
}

// Copies the visible part of one decoded row into the target row at column x, expanding a
// gray sample into blue, green and red.
void CopyVisible(const JSAMPLE* decoded, int width, bool gray, std::uint8_t* targetRow,
                 int targetWidth, int x) {
  int first = std::max(0, -x);
  int last = std::min(width, targetWidth - x);
  if (!gray) {
    if (first < last)
      std::memcpy(targetRow + 3 * (x + first), decoded + 3 * first, 3 * (last - first));
    return;
  }
  for (int column = first; column < last; ++column) {
    std::uint8_t* pixel = targetRow + 3 * (x + column);
    pixel[0] = pixel[1] = pixel[2] = decoded[column];
  }
}

std::vector<JpegMarker> SavedMarkers(const jpeg_decompress_struct& info) {
  std::vector<JpegMarker> markers;
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    markers.push_back({static_cast<std::uint8_t>(marker->marker),
                       {reinterpret_cast<const char*>(marker->data), marker->data_length}});
  }
  return markers;
}

// Blue-green-red pixels into one luminance byte each, in place at the row's start, with the
// weights the library's own gray output uses.
void ToLuminance(JSAMPROW row, int width) {
  for (int column = 0; column < width; ++column) {
    const JSAMPLE* pixel = row + 3 * column;
    row[column] = static_cast<JSAMPLE>(
        (29900 * pixel[2] + 58700 * pixel[1] + 11400 * pixel[0] + 50000) / 100000);
  }
}

}  // namespace

struct JpegDecoder::State {
  explicit State(const std::string& path) : Path(path) {}

  std::string Path;
  jpeg_decompress_struct Info{};
  ErrorManager Error{};
  ScanBudget Budget{};
  FileHandle OwnedFile;       // set when the decoder opened the file itself
  std::FILE* File = nullptr;  // where the picture is read from
  // The size the header declared and the size check passed. The library rewrites its own
  // size fields from a second frame header before it rejects one, so they are not read again.
  int Width = 0, Height = 0;
  int ScaleEighths = 8;
  // A CMYK or YCCK picture is read as CMYK, and a picture converted through its profile in
  // its own samples, into this row and turned into pixels here.
  bool Cmyk = false;
  CmykConvention Convention = CmykConvention::Plain;
  std::vector<JSAMPLE> SourceRow;
  // How the file's colours reach the pixels, planned once the output is known.
  OutputColour Colour = OutputColour::Keep;
  bool GrayOutput = false;
  std::optional<PictureColours> Colours;
  // The rows of a row decode: gray or colour, and a row for what does not fit the target.
  bool Grayscale = false;
  std::vector<JSAMPLE> Scratch;

  ~State() { jpeg_destroy_decompress(&Info); }

  // Each step below sets its own return point, so that no C++ object lives between the
  // setjmp and the library call that may leave by longjmp.
  bool ReadHeader() {
    if (setjmp(Error.Jump)) return false;
    jpeg_create_decompress(&Info);
    Budget.Base.progress_monitor = CountScanWork;
    Info.progress = &Budget.Base;
    jpeg_stdio_src(&Info, File);
    // Kept for the caller: the Exif block, the colour profile and the Adobe marker.
    jpeg_save_markers(&Info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&Info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_save_markers(&Info, JPEG_APP0 + 14, 0xFFFF);
    jpeg_read_header(&Info, TRUE);
    return true;
  }

  // The full size is asked for as 1/1, as it always was.
  void SetScale() {
    const bool full = ScaleEighths == 8;
    Info.scale_num = full ? 1 : static_cast<unsigned>(ScaleEighths);
    Info.scale_denom = full ? 1 : 8;
  }

  // The output size at the scale asked for, as the decode will give it.
  bool CalculateScaledSize() {
    if (setjmp(Error.Jump)) return false;
    SetScale();
    jpeg_calc_output_dimensions(&Info);
    return true;
  }

  bool Start(J_COLOR_SPACE space) {
    if (setjmp(Error.Jump)) return false;
    Info.out_color_space = space;
    SetScale();
    Info.do_fancy_upsampling = TRUE;
    Info.dct_method = JDCT_DEFAULT;
    jpeg_start_decompress(&Info);
    return true;
  }

  bool ReadRow(JSAMPROW row) {
    if (setjmp(Error.Jump)) return false;
    jpeg_read_scanlines(&Info, &row, 1);
    return true;
  }

  bool SkipScanlines(JDIMENSION count) {
    if (setjmp(Error.Jump)) return false;
    jpeg_skip_scanlines(&Info, count);
    return true;
  }

  bool Finish() {
    if (setjmp(Error.Jump)) return false;
    jpeg_finish_decompress(&Info);
    return true;
  }

  void Check(bool succeeded) const {
    if (!succeeded) ThrowDecodeFailure(Info, Error, Path);
  }

  const PictureColours& Plan() {
    if (!Colours) {
      const int components = Cmyk ? 4 : Info.jpeg_color_space == JCS_GRAYSCALE ? 1 : 3;
      Colours = PlanPictureColours(SavedMarkers(Info), components, Colour, GrayOutput);
    }
    return *Colours;
  }

  bool ConvertsSamples() const { return Cmyk || Colours->Conversion; }

  // What the library decodes into: the file's own samples where they are converted here.
  J_COLOR_SPACE DecodedSpace(bool grayscale) const {
    if (Cmyk) return JCS_CMYK;
    if (Colours->Conversion) {
      return Colours->Samples == DecodedSamples::Gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    }
    return grayscale ? JCS_GRAYSCALE : JCS_EXT_BGR;
  }

  // The next row as the caller asked for it: blue, green and red, or with `grayscale` one
  // luminance byte a pixel.
  void ReadPixels(JSAMPROW row, bool grayscale) {
    if (!ConvertsSamples()) {
      Check(ReadRow(row));
      return;
    }
    Check(ReadRow(SourceRow.data()));
    if (Colours->Conversion) {
      Colours->Conversion->ToBgr(SourceRow.data(), row, Width);
    } else {
      CmykRowToBgr(SourceRow, {row, 3 * static_cast<std::size_t>(Width)}, Convention);
    }
    if (grayscale) ToLuminance(row, Width);
  }

  // The next row decoded as the library gives it and dropped.
  void DropRow() { Check(ReadRow(ConvertsSamples() ? SourceRow.data() : Scratch.data())); }

  // The library skips rows exactly only in whole row groups (the rows the upsampling makes in
  // one step, as many as the largest vertical sampling factor): a skip that starts or ends
  // inside one gives wrong rows after it for some samplings. The rows it skips are still
  // entropy-decoded, so data that ends early or is corrupt is found as in a decode; but a skip
  // that reaches the last row would end the reading of the data there, so the last row is
  // always decoded. A scaled decode drops every row it passes over: its row groups are not
  // those of the full size.
  void SkipRows(JDIMENSION count) {
    const JDIMENSION end = std::min(Info.output_scanline + count, Info.output_height);
    const JDIMENSION group = static_cast<JDIMENSION>(Info.max_v_samp_factor);
    const JDIMENSION skipEnd =
        ScaleEighths == 8 ? std::min(end, Info.output_height - 1) / group * group : 0;
    while (Info.output_scanline < end) {
      if (Info.output_scanline % group == 0 && Info.output_scanline < skipEnd) {
        Check(SkipScanlines(skipEnd - Info.output_scanline));
      } else {
        DropRow();
      }
    }
  }

  bool RowsLeft() const { return Info.output_scanline < Info.output_height; }
};

JpegDecoder::JpegDecoder(const std::string& path) : state_(std::make_unique<State>(path)) {
  state_->OwnedFile = OpenRegularFileOrThrow(path);
  Begin(state_->OwnedFile.get());
}

JpegDecoder::JpegDecoder(std::FILE* file, const std::string& path)
    : state_(std::make_unique<State>(path)) {
  Begin(file);
}

void JpegDecoder::Begin(std::FILE* file) {
  InstallErrorManager(state_->Error);
  state_->Info.err = &state_->Error.Base;
  state_->File = file;
  state_->Check(state_->ReadHeader());
  state_->Width = static_cast<int>(state_->Info.image_width);
  state_->Height = static_cast<int>(state_->Info.image_height);
  RequireFramableSize(Width(), Height());
  state_->Budget.MaxUnits = kMaxPlainDecodes * PlainDecodeUnits(state_->Info);
  const J_COLOR_SPACE space = state_->Info.jpeg_color_space;
  state_->Cmyk = space == JCS_CMYK || space == JCS_YCCK;
  if (state_->Cmyk) {
    state_->Convention =
        UsesInvertedCmyk(Markers()) ? CmykConvention::Inverted : CmykConvention::Plain;
  }
}

std::vector<JpegMarker> JpegDecoder::Markers() const {
  return SavedMarkers(state_->Info);
}

void JpegDecoder::SetOutputColour(OutputColour colour, bool grayOutput) {
  state_->Colour = colour;
  state_->GrayOutput = grayOutput;
  state_->Colours.reset();
}

const std::optional<std::string>& JpegDecoder::PixelProfile() const {
  return state_->Plan().PixelProfile;
}

JpegDecoder::~JpegDecoder() = default;

// The size check and the rows the decoder keeps follow the scaled size.
void JpegDecoder::ScaleTo(int eighths) {
  state_->ScaleEighths = std::clamp(eighths, 1, 8);
  state_->Check(state_->CalculateScaledSize());
  state_->Width = static_cast<int>(state_->Info.output_width);
  state_->Height = static_cast<int>(state_->Info.output_height);
  RequireFramableSize(Width(), Height());
}

int JpegDecoder::Width() const {
  return state_->Width;
}
int JpegDecoder::Height() const {
  return state_->Height;
}

// A single scan is decoded an MCU row at a time into sample rows kept three row groups deep
// (the context of the fancy upsampling); several scans keep every block's 64 coefficients of
// two bytes each, in whole MCUs.
std::int64_t JpegDecoder::WorkingBytes() const {
  jpeg_decompress_struct& info = state_->Info;
  const bool wholePicture = jpeg_has_multiple_scans(&info);
  std::int64_t bytes = 0;
  for (int component = 0; component < info.num_components; ++component) {
    const jpeg_component_info& plane = info.comp_info[component];
    const std::int64_t columns = std::int64_t{plane.width_in_blocks} + plane.h_samp_factor;
    bytes += columns * DCTSIZE * 3 * DCTSIZE * plane.v_samp_factor;
    if (wholePicture) {
      const std::int64_t rows = std::int64_t{plane.height_in_blocks} + plane.v_samp_factor;
      bytes += columns * rows * DCTSIZE2 * std::int64_t{sizeof(JCOEF)};
    }
  }
  return bytes;
}

std::string JpegDecoder::Warning() const {
  return WarningSentence(state_->Error, state_->Path);
}

// Decoding stops at the target's last row.
void JpegDecoder::DecodeInto(TPixelGrid& target, int x, int y, bool grayscale) {
  StartRows(grayscale);
  while (state_->RowsLeft()) {
    const int targetY = y + static_cast<int>(state_->Info.output_scanline);
    if (targetY >= target.Height) break;
    ReadRowInto(targetY >= 0 ? target.Rows[targetY] : nullptr, target.Width, x);
  }
  EndRows();
}

void JpegDecoder::StartRows(bool grayscale) {
  state_->Scratch.resize(3 * static_cast<std::size_t>(Width()));
  state_->Grayscale = grayscale;
  state_->Plan();
  if (state_->ConvertsSamples()) state_->SourceRow.resize(4 * static_cast<std::size_t>(Width()));
  state_->Check(state_->Start(state_->DecodedSpace(grayscale)));
}

void JpegDecoder::ReadRow(std::uint8_t* row) {
  state_->ReadPixels(row, false);
}

// A colour row that fits the target whole is decoded in place; the others pass through the
// scratch row.
void JpegDecoder::ReadRowInto(std::uint8_t* targetRow, int targetWidth, int x) {
  const int width = Width();
  const bool gray = state_->Grayscale;
  const bool fits = targetRow && !gray && x >= 0 && x + width <= targetWidth;
  JSAMPROW row = fits ? targetRow + 3 * x : state_->Scratch.data();
  state_->ReadPixels(row, gray);
  if (targetRow && !fits) CopyVisible(row, width, gray, targetRow, targetWidth, x);
}

void JpegDecoder::SkipRows(int count) {
  if (count > 0) state_->SkipRows(static_cast<JDIMENSION>(count));
}

void JpegDecoder::FinishRows() {
  state_->SkipRows(state_->Info.output_height - state_->Info.output_scanline);
  state_->Check(state_->Finish());
}

void JpegDecoder::EndRows() {
  if (state_->RowsLeft()) {
    jpeg_abort_decompress(&state_->Info);
  } else {
    state_->Check(state_->Finish());
  }
}

// The rows of a full-resolution colour or a gray picture turned into the samples the codec
// codes, here rather than by the codec, which then takes them as they are: the conversion is
// the codec's own (BgrRowToYcc), without its copy of every row between its steps. The samples
// go to the codec a block row (8 rows) at a time; each row is padded on the right to whole
// blocks and the last block row at the bottom, by repeating the last sample and the last row,
// as the codec pads.
class EncoderPlanes {
 public:
  EncoderPlanes(int width, int height, int components)
      : width_(width), height_(height), components_(components), paddedWidth_((width + 7) / 8 * 8) {
    samples_.resize(static_cast<std::size_t>(components) * DCTSIZE * paddedWidth_);
    for (int component = 0; component < components; ++component) {
      for (int row = 0; row < DCTSIZE; ++row) {
        rows_[component][row] =
            samples_.data() + (static_cast<std::size_t>(component) * DCTSIZE + row) * paddedWidth_;
      }
    }
  }

  // Adds one picture row; true once a block row is complete and waits in BlockRow().
  bool Add(const std::uint8_t* pixels) {
    const bool colour = components_ == 3;
    BgrRowToYcc(pixels, width_, rows_[0][held_], colour ? rows_[1][held_] : nullptr,
                colour ? rows_[2][held_] : nullptr);
    for (int component = 0; component < components_; ++component) {
      JSAMPROW row = rows_[component][held_];
      std::memset(row + width_, row[width_ - 1], static_cast<std::size_t>(paddedWidth_ - width_));
    }
    ++held_;
    if (++added_ == height_) {
      for (; held_ < DCTSIZE; ++held_) {
        for (int component = 0; component < components_; ++component) {
          std::memcpy(rows_[component][held_], rows_[component][held_ - 1],
                      static_cast<std::size_t>(paddedWidth_));
        }
      }
    }
    return held_ == DCTSIZE;
  }

  JSAMPIMAGE BlockRow() {
    held_ = 0;
    for (int component = 0; component < components_; ++component)
      image_[component] = rows_[component];
    return image_;
  }

 private:
  const int width_, height_, components_, paddedWidth_;
  int held_ = 0, added_ = 0;
  std::vector<JSAMPLE> samples_;
  JSAMPROW rows_[3][DCTSIZE]{};
  JSAMPARRAY image_[3]{};
};

struct JpegEncoder::State {
  jpeg_compress_struct Info{};
  ErrorManager Error{};
  int Width = 0, Height = 0;
  // Set for the samplings the planes serve: gray, and full-resolution colour.
  std::optional<EncoderPlanes> Planes;

  ~State() { jpeg_destroy_compress(&Info); }

  // As in the decoder, each step sets its own return point.
  bool Start(std::FILE* stream, const EncodeSettings& settings) {
    if (setjmp(Error.Jump)) return false;
    jpeg_create_compress(&Info);
    jpeg_stdio_dest(&Info, stream);
    Info.image_width = static_cast<JDIMENSION>(Width);
    Info.image_height = static_cast<JDIMENSION>(Height);
    Info.input_components = 3;
    Info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, settings.Quality, TRUE);
    if (settings.Grayscale) {
      jpeg_set_colorspace(&Info, JCS_GRAYSCALE);
    } else {
      Info.comp_info[0].h_samp_factor = settings.Sampling.Horizontal;
      Info.comp_info[0].v_samp_factor = settings.Sampling.Vertical;
    }
    if (settings.Grayscale || settings.Sampling == ChromaSampling{1, 1}) {
      Info.raw_data_in = TRUE;
      Planes.emplace(Width, Height, Info.num_components);
    }
    Info.optimize_coding = UsesOptimisedTables(settings, Width, Height) ? TRUE : FALSE;
    if (settings.Progressive) jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);
    WriteMarkers(settings);
    return true;
  }

  // The Exif block follows the library's JFIF marker; the profile follows it.
  void WriteMarkers(const EncodeSettings& settings) {
    if (!settings.ExifPayload.empty()) WriteMarker(JPEG_APP0 + 1, settings.ExifPayload);
    for (const std::string& chunk : settings.IccChunks) WriteMarker(JPEG_APP0 + 2, chunk);
  }

  void WriteMarker(int code, const std::string& payload) {
    jpeg_write_marker(&Info, code, reinterpret_cast<const JOCTET*>(payload.data()),
                      static_cast<unsigned>(payload.size()));
  }

  bool WriteRows(JSAMPARRAY rows, int count) {
    if (setjmp(Error.Jump)) return false;
    if (!Planes) {
      jpeg_write_scanlines(&Info, rows, static_cast<JDIMENSION>(count));
      return true;
    }
    for (int row = 0; row < count; ++row) {
      if (Planes->Add(rows[row])) jpeg_write_raw_data(&Info, Planes->BlockRow(), DCTSIZE);
    }
    return true;
  }

  bool Finish() {
    if (setjmp(Error.Jump)) return false;
    jpeg_finish_compress(&Info);
    return true;
  }

  void Check(bool succeeded) const {
    if (succeeded) return;
    if (Error.Base.msg_code == JERR_OUT_OF_MEMORY) {
      throw UserError(Message::OutOfMemory, std::string_view{});
    }
    throw UserError(Message::PictureNotEncodable, PictureSizeText(Width, Height));
  }
};

JpegEncoder::JpegEncoder(std::FILE* stream, int width, int height, const EncodeSettings& settings)
    : state_(std::make_unique<State>()) {
  InstallErrorManager(state_->Error);
  state_->Info.err = &state_->Error.Base;
  state_->Width = width;
  state_->Height = height;
  state_->Check(state_->Start(stream, settings));
}

JpegEncoder::~JpegEncoder() = default;

void JpegEncoder::WriteRows(std::uint8_t* const* rows, int count) {
  state_->Check(state_->WriteRows(const_cast<JSAMPARRAY>(rows), count));
}

void JpegEncoder::Finish() {
  state_->Check(state_->Finish());
}

std::int64_t CoefficientBytes(const EncodeSettings& settings, int width, int height) {
  // The luminance at full resolution, the two colour components reduced by the sampling.
  const auto blocks = [](std::int64_t pixels, int factor) {
    return (pixels + 8 * factor - 1) / (8 * factor);
  };
  std::int64_t total = blocks(width, 1) * blocks(height, 1);
  if (!settings.Grayscale) {
    const ChromaSampling& sampling = settings.Sampling;
    total += 2 * blocks(width, sampling.Horizontal) * blocks(height, sampling.Vertical);
  }
  return total * DCTSIZE2 * static_cast<std::int64_t>(sizeof(JCOEF));
}

bool UsesOptimisedTables(const EncodeSettings& settings, int width, int height) {
  switch (settings.Tables) {
    case HuffmanTables::Standard:
      return false;
    case HuffmanTables::Optimised:
      return true;
    case HuffmanTables::BySize:
      return CoefficientBytes(settings, width, height) <= kMaxOptimisedTableBytes;
  }
  return false;
}

void EncodeJpeg(const TPixelGrid& picture, std::FILE* stream, const EncodeSettings& settings) {
  JpegEncoder encoder(stream, picture.Width, picture.Height, settings);
  encoder.WriteRows(picture.Rows, picture.Height);
  encoder.Finish();
}

}  // namespace framara
