// Fuzzes the JPEG decoder on every path the framing run takes: the header and its size check,
// the whole decode, the decode onto a canvas at an offset with clipping (colour and gray) and
// the row-by-row decode of the resize. The input reaches the decoder as a file, by a path,
// through the same code as a picture on disk. The image library itself is not instrumented,
// so besides the sanitizers every byte the decoder must leave alone is checked afterwards.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzRequire.h"
#include "JpegFuzzInput.h"
#include "codec/JpegCodec.h"
#include "common/UserError.h"
#include "imaging/PixelBuffer.h"

namespace framara {
namespace {

// Pictures and canvases declared larger are skipped: the fuzzer tests parsing, not allocation.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t{4} << 20;
constexpr std::uint8_t kUntouched = 0xA5;
constexpr std::size_t kRowGuardBytes = 64;

// The image library is not instrumented, so the fuzzer alone would see the same path for
// nearly every file and keep only a few inputs. A count of each marker code in the input,
// which libFuzzer reads as coverage from this section, lets it keep files of every kind
// (progressive scans, restart markers, arithmetic coding, samplings) and mutate them too.
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t gMarkerCounts[256];

void CountMarkers(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 1 < size; ++at) {
    if (data[at] == 0xFF && data[at + 1] != 0x00 && data[at + 1] != 0xFF) {
      ++gMarkerCounts[data[at + 1]];
    }
  }
}

// One file in memory that holds the current input, opened by its /proc path like any file.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("jpeg-fuzz-input", 0)) {
    Require(fd_ >= 0, "cannot create the input file");
  }

  std::string Hold(const std::uint8_t* data, std::size_t size) {
    const bool written =
        ftruncate(fd_, 0) == 0 && pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size);
    Require(written, "cannot write the input file");
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

bool AllUntouched(const std::uint8_t* begin, const std::uint8_t* end) {
  return std::all_of(begin, end, [](std::uint8_t byte) { return byte == kUntouched; });
}

// Whether every byte of the canvas outside the picture's rectangle at (x, y), filler bytes
// included, still holds kUntouched.
bool TouchedOnlyInside(const TPixelGrid& canvas, int x, int y, int width, int height) {
  for (int row = 0; row < canvas.Height; ++row) {
    const std::uint8_t* bytes = canvas.Rows[row];
    const bool covered = row >= y && row < y + height;
    const int first = covered ? 3 * std::clamp(x, 0, canvas.Width) : 0;
    const int last = covered ? 3 * std::clamp(x + width, 0, canvas.Width) : 0;
    if (!AllUntouched(bytes, bytes + first) ||
        !AllUntouched(bytes + last, bytes + canvas.RowStride)) {
      return false;
    }
  }
  return true;
}

void DecodeOnCanvas(JpegDecoder& decoder, int canvasWidth, int canvasHeight, int x, int y,
                    bool grayscale) {
  TPixelBuffer canvas(canvasWidth, canvasHeight);
  std::memset(canvas.PixelData, kUntouched, static_cast<std::size_t>(canvas.DataSize));
  try {
    decoder.DecodeInto(canvas, x, y, grayscale);
  } catch (const UserError&) {
    // Rejected data: what was written so far must still lie in the picture's place.
  }
  Require(TouchedOnlyInside(canvas, x, y, decoder.Width(), decoder.Height()),
          "the decoder wrote outside the picture's place on the canvas");
}

void DecodeRows(JpegDecoder& decoder, int rowsToRead) {
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(decoder.Width());
  std::vector<std::uint8_t> row(rowBytes + kRowGuardBytes, kUntouched);
  decoder.StartRows();
  for (int y = 0; y < rowsToRead; ++y) {
    decoder.ReadRow(row.data());
    Require(AllUntouched(row.data() + rowBytes, row.data() + row.size()),
            "the decoder wrote past the end of a row");
  }
  decoder.FinishRows();
}

void Decode(const std::string& path, const JpegFuzzChoice& choice) {
  JpegDecoder decoder(path);
  const int width = decoder.Width(), height = decoder.Height();
  if (std::int64_t{width} * height > kMaxFuzzPixels) return;
  switch (choice.Path) {
    case JpegFuzzPath::Whole:
      DecodeOnCanvas(decoder, width, height, 0, 0, choice.Grayscale);
      return;
    case JpegFuzzPath::Canvas: {
      const int canvasWidth = std::max(1, width + choice.ExtraWidth);
      const int canvasHeight = std::max(1, height + choice.ExtraHeight);
      if (std::int64_t{canvasWidth} * canvasHeight > kMaxFuzzPixels) return;
      DecodeOnCanvas(decoder, canvasWidth, canvasHeight, choice.X, choice.Y, choice.Grayscale);
      return;
    }
    case JpegFuzzPath::Rows:
      DecodeRows(decoder, RowsToRead(choice, height));
      return;
  }
}

}  // namespace
}  // namespace framara

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace framara;
  if (size < kJpegFuzzChoiceBytes) return 0;
  const std::uint8_t* fileBytes = data + kJpegFuzzChoiceBytes;
  const std::size_t fileSize = size - kJpegFuzzChoiceBytes;
  CountMarkers(fileBytes, fileSize);
  static MemoryFile file;
  const std::string path = file.Hold(fileBytes, fileSize);
  try {
    Decode(path, ReadJpegFuzzChoice(data));
  } catch (const UserError&) {
    // A rejected file is the expected outcome for most inputs.
  }
  return 0;
}
