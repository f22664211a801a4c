// Fuzzes the signature bitmap reader on the bytes of one file. Besides the sanitizers, the
// decoded picture must keep to the pixel limit it was given and leave every row's filler
// bytes as the buffer made them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "FuzzRequire.h"
#include "common/UserError.h"
#include "text/BmpReader.h"

namespace framara {
namespace {

// Bitmaps declared larger are refused: the fuzzer tests parsing, not allocation.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t{1} << 16;

bool FillerUntouched(const TPixelGrid& picture) {
  for (int y = 0; y < picture.Height; ++y) {
    for (int at = 3 * picture.Width; at < picture.RowStride; ++at) {
      if (picture.Rows[y][at] != 0) return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace framara

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace framara;
  try {
    const TPixelBuffer picture = DecodeBmp(std::span(data, size), kMaxFuzzPixels);
    Require(picture.Width > 0 && picture.Height > 0 &&
                std::int64_t{picture.Width} * picture.Height <= kMaxFuzzPixels,
            "the picture's size is outside the limit");
    Require(FillerUntouched(picture), "the reader wrote into a row's filler bytes");
  } catch (const UserError&) {
    // A rejected file is the expected outcome for most inputs.
  }
  return 0;
}
