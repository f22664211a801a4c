// Fuzzes the reading of the caption font's cache file. The input is read as a file, and again
// with its own checksum appended, so that mutations reach the fields behind the checksum.
// Besides the sanitizers, a record read must hold glyphs whose coverage fills their size
// exactly, and written again it must give back the very bytes it was read from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "CaptionFontCache.h"
#include "FuzzRequire.h"

namespace framara {
namespace {

void Read(std::span<const std::uint8_t> file) {
  const auto record = DecodeCaptionFontRecord(file);
  if (!record) return;
  for (const auto& [point, glyph] : record->Glyphs) {
    Require(glyph.Width >= 0 && glyph.Rows >= 0 &&
                glyph.Coverage.size() == static_cast<std::size_t>(glyph.Width) * glyph.Rows,
            "a glyph's coverage does not fill its size");
  }
  const std::string again = EncodeCaptionFontRecord(*record);
  Require(std::equal(again.begin(), again.end(), file.begin(), file.end(),
                     [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }),
          "the record written again differs from the file read");
}

}  // namespace
}  // namespace framara

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace framara;
  const std::span input(data, size);
  Read(input);
  std::vector<std::uint8_t> sealed(input.begin(), input.end());
  const std::uint64_t checksum = CaptionFontChecksum(input);
  for (int i = 0; i < 8; ++i) sealed.push_back(static_cast<std::uint8_t>(checksum >> (8 * i)));
  Read(sealed);
  return 0;
}
