#pragma once

#include <cstdint>
#include <vector>

namespace framara {

// One rendered glyph of the caption font: its advance in 1/64 pixels and its coverage bitmap,
// placed relative to the pen on the baseline.
struct CaptionGlyph {
  std::int64_t Advance = 0;
  int Left = 0, Top = 0, Width = 0, Rows = 0;
  std::vector<std::uint8_t> Coverage;  // Width * Rows values, top row first

  bool operator==(const CaptionGlyph&) const = default;
};

// Whole pixels of a length in 1/64 pixels, halves rounded up.
inline long long RoundedPixels(long long value) {
  return (value + 32) >> 6;
}

}  // namespace framara
