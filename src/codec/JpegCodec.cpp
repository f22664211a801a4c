// The only file that speaks to libjpeg. Its error manager leaves a failing call with longjmp,
// so every function here that calls the library keeps to plain C data between setjmp and the
// call, and the C++ wrappers turn a failure into a UserError afterwards.
#include "codec/JpegCodec.h"

#include <jpeglib.h>
#include <sys/stat.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "common/UserError.h"
#include "codec/PictureLimits.h"

namespace framara {
namespace {

// Real progressive pictures have a few dozen scans at most; each scan costs a pass over the
// whole picture, so a crafted file with thousands of them would hold the run for minutes.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  bool TooManyScans = false;
};

void LeaveByJump(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->Jump, 1);
}

// The library reports its progress while it reads the scans; past the limit it is left the
// way an error leaves it.
void LimitScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    reinterpret_cast<ErrorManager*>(info->err)->TooManyScans = true;
    LeaveByJump(info);
  }
}

// Warnings (a truncated file, for one) are not shown; the library decodes what it can.
void IgnoreMessage(j_common_ptr) {}

void InstallErrorManager(ErrorManager& error) {
  jpeg_std_error(&error.Base);
  error.Base.error_exit = LeaveByJump;
  error.Base.output_message = IgnoreMessage;
}

[[noreturn]] void ThrowLibraryError(const ErrorManager& error) {
  if (error.TooManyScans) throw UserError(Message::TooManyScans, kMaxScans);
  throw UserError(Message::JpegError, static_cast<long long>(error.Base.msg_code));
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

}  // namespace

struct JpegDecoder::State {
  jpeg_decompress_struct Info{};
  ErrorManager Error{};
  jpeg_progress_mgr Progress{};
  std::FILE* File = nullptr;
  // The size the header declared and the size check passed. The library rewrites its own
  // size fields from a second frame header before it rejects one, so they are not read again.
  int Width = 0, Height = 0;

  ~State() {
    jpeg_destroy_decompress(&Info);
    if (File) std::fclose(File);
  }

  // Each step below sets its own return point, so that no C++ object lives between the
  // setjmp and the library call that may leave by longjmp.
  bool ReadHeader() {
    if (setjmp(Error.Jump)) return false;
    jpeg_create_decompress(&Info);
    Progress.progress_monitor = LimitScans;
    Info.progress = &Progress;
    jpeg_stdio_src(&Info, File);
    jpeg_read_header(&Info, TRUE);
    return true;
  }

  bool Start(bool grayscale) {
    if (setjmp(Error.Jump)) return false;
    Info.out_color_space = grayscale ? JCS_GRAYSCALE : JCS_EXT_BGR;
    Info.scale_num = Info.scale_denom = 1;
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

  bool Finish() {
    if (setjmp(Error.Jump)) return false;
    jpeg_finish_decompress(&Info);
    return true;
  }

  void Check(bool succeeded) const {
    if (!succeeded) ThrowLibraryError(Error);
  }

  bool RowsLeft() const { return Info.output_scanline < Info.output_height; }
};

JpegDecoder::JpegDecoder(const std::string& path) : state_(std::make_unique<State>()) {
  InstallErrorManager(state_->Error);
  state_->Info.err = &state_->Error.Base;
  state_->File = std::fopen(path.c_str(), "rb");
  // A folder opens like a file here but holds no picture.
  struct stat info {};
  if (!state_->File || fstat(fileno(state_->File), &info) != 0 || S_ISDIR(info.st_mode)) {
    throw UserError(Message::CannotOpenFile, path);
  }
  state_->Check(state_->ReadHeader());
  state_->Width = static_cast<int>(state_->Info.image_width);
  state_->Height = static_cast<int>(state_->Info.image_height);
  RequireFramableSize(Width(), Height());
}

JpegDecoder::~JpegDecoder() = default;

int JpegDecoder::Width() const {
  return state_->Width;
}
int JpegDecoder::Height() const {
  return state_->Height;
}

// Rows that fit the target whole are decoded in place; the others pass through a scratch row.
// Decoding stops at the target's last row.
void JpegDecoder::DecodeInto(TPixelGrid& target, int x, int y, bool grayscale) {
  std::vector<JSAMPLE> scratch(3 * static_cast<std::size_t>(Width()));
  state_->Check(state_->Start(grayscale));
  const int width = Width();
  const bool rowsFit = !grayscale && x >= 0 && x + width <= target.Width;
  while (state_->RowsLeft()) {
    const int targetY = y + static_cast<int>(state_->Info.output_scanline);
    if (targetY >= target.Height) break;
    const bool visible = targetY >= 0;
    JSAMPROW row = visible && rowsFit ? target.Rows[targetY] + 3 * x : scratch.data();
    state_->Check(state_->ReadRow(row));
    if (visible && row == scratch.data()) {
      CopyVisible(scratch.data(), width, grayscale, target.Rows[targetY], target.Width, x);
    }
  }
  if (state_->RowsLeft()) {
    jpeg_abort_decompress(&state_->Info);
  } else {
    state_->Check(state_->Finish());
  }
}

void JpegDecoder::StartRows() {
  state_->Check(state_->Start(false));
}

void JpegDecoder::ReadRow(std::uint8_t* row) {
  state_->Check(state_->ReadRow(row));
}

void JpegDecoder::FinishRows() {
  std::vector<JSAMPLE> scratch(3 * static_cast<std::size_t>(Width()));
  while (state_->RowsLeft()) state_->Check(state_->ReadRow(scratch.data()));
  state_->Check(state_->Finish());
}

namespace {

bool EncodeRows(jpeg_compress_struct& info, ErrorManager& error, const TPixelGrid& picture,
                std::FILE* stream, int quality, bool grayscale) {
  if (setjmp(error.Jump)) return false;
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, stream);
  info.image_width = static_cast<JDIMENSION>(picture.Width);
  info.image_height = static_cast<JDIMENSION>(picture.Height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPARRAY rows = picture.Rows + info.next_scanline;
    jpeg_write_scanlines(&info, rows, info.image_height - info.next_scanline);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

void EncodeJpeg(const TPixelGrid& picture, std::FILE* stream, int quality, bool grayscale) {
  jpeg_compress_struct info{};
  ErrorManager error{};
  InstallErrorManager(error);
  info.err = &error.Base;
  const bool encoded = EncodeRows(info, error, picture, stream, quality, grayscale);
  jpeg_destroy_compress(&info);
  if (!encoded) ThrowLibraryError(error);
}

}  // namespace framara
