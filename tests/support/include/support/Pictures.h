#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/PixelBuffer.h"

namespace framara::testing {

// Every filler byte of a test picture holds this value, so that a write into the padding
// shows, and a read of it spoils the result.
constexpr std::uint8_t kSentinel = 0xA5;

void FillPadding(TPixelGrid& grid);
bool PaddingIntact(const TPixelGrid& grid);

struct Rgb {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const Rgb&) const = default;
};
using PixelFunction = std::function<Rgb(int x, int y)>;
using ByteFunction = std::function<int(int x, int y, int b)>;

// A picture whose pixel (x, y) is pixel(x, y), with sentinel padding.
TPixelBuffer MakePicture(int width, int height, const PixelFunction& pixel);
// A picture whose byte `b` (0 blue, 1 green, 2 red) of pixel (x, y) is value(x, y, b), with
// sentinel padding.
TPixelBuffer MakePicture(int width, int height, const ByteFunction& value);
TPixelBuffer RandomPicture(int width, int height, unsigned seed);
// One row of pixels whose three bytes are all the given value.
TPixelBuffer GrayRow(const std::vector<int>& values);

// Hands a picture's rows from the top to a row-by-row reader, as a decoder does, and counts
// the rows read. Reading or skipping past the last row, or skipping none, throws.
struct PictureRows {
  explicit PictureRows(const TPixelGrid& picture) : Picture(picture) {}
  RowSource Source();

  const TPixelGrid& Picture;
  int Next = 0;  // the next row to hand over
  int RowsRead = 0;
};

// A smooth picture that survives JPEG compression nearly unchanged.
Rgb Gradient(int x, int y);

Rgb PixelAt(const TPixelGrid& grid, int x, int y);
bool Near(Rgb a, Rgb b, int tolerance);
// The given byte of every pixel of row y.
std::vector<int> RowBytes(const TPixelGrid& grid, int y, int b = 0);
// Every byte of the pixel memory, padding included.
std::vector<std::uint8_t> Memory(const TPixelGrid& grid);

}  // namespace framara::testing
