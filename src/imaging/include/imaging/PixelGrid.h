#pragma once

#include <cstdint>

namespace framara {

// One 24-bit pixel in memory order blue, green, red, with no gap and no alpha byte.
#pragma pack(push, 1)
struct TPixel {
  std::uint8_t Blue;
  std::uint8_t Green;
  std::uint8_t Red;
};
#pragma pack(pop)
static_assert(sizeof(TPixel) == 3);

// The geometry, the row table and the pixel memory of a picture: rows top-down, each
// 3 * Width bytes of pixels followed by RowFill = Width mod 4 filler bytes, so that
// RowStride = 3 * Width + RowFill, and Rows[y] = PixelData + y * RowStride. It owns nothing;
// the filters work on it directly.
class TPixelGrid {
 public:
  std::int32_t RowFill = 0;
  std::int32_t RowStride = 0;
  // 64 bits, so that the byte count of a very large picture does not wrap.
  std::int64_t DataSize = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint8_t** Rows = nullptr;
  std::uint8_t* PixelData = nullptr;
};

// 255 above 255, 0 below 0, else the value itself.
std::uint8_t IntToByte(int value);
// max above max, else min below min, else the value: the upper bound is tested first.
int TrimInt(int value, int min, int max);
// The pixel of the given red, green and blue.
TPixel FRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace framara
