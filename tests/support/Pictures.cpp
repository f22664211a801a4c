/*
 * Makes small pictures for tests and reads them back, with three bytes per pixel in the order
 * blue, green, red. Both MakePicture forms fill the pixels through a callback and then stamp the
 * row padding, which PaddingIntact can check after the code under test has run.
 */
#include "support/Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace framara::testing {

// Filler runs from the last pixel byte to the row stride: width 5 with stride 16 leaves one byte,
// at index 15. Without filler the loop does nothing.
void FillPadding(TPixelGrid& grid) {
  for (int y = 0; y < grid.Height; ++y) {
    for (int i = 3 * grid.Width; i < grid.RowStride; ++i) grid.Rows[y][i] = kSentinel;
  }
}

bool PaddingIntact(const TPixelGrid& grid) {
  for (int y = 0; y < grid.Height; ++y) {
    for (int i = 3 * grid.Width; i < grid.RowStride; ++i) {
      if (grid.Rows[y][i] != kSentinel) return false;
    }
  }
  return true;
}

TPixelBuffer MakePicture(int width, int height, const PixelFunction& pixel) {
  TPixelBuffer picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb value = pixel(x, y);
      std::uint8_t* at = picture.Rows[y] + 3 * x;
      at[0] = value.Blue;
      at[1] = value.Green;
      at[2] = value.Red;
    }
  }
  FillPadding(picture);
  return picture;
}

TPixelBuffer MakePicture(int width, int height, const ByteFunction& value) {
  TPixelBuffer picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < 3 * width; ++i) {
      picture.Rows[y][i] = static_cast<std::uint8_t>(value(i / 3, y, i % 3));
    }
  }
  FillPadding(picture);
  return picture;
}

// A seed gives the same picture again because MakePicture asks for the bytes in a fixed order. The
// three-int lambda selects the ByteFunction overload.
TPixelBuffer RandomPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  return MakePicture(width, height, [&](int, int, int) { return byte(random); });
}

// Both functions keep a pointer to this object, so it and its picture must outlive the returned
// source. Skipped rows move Next but are not counted in RowsRead.
RowSource PictureRows::Source() {
  const auto read = [this](std::uint8_t* row) {
    if (Next >= Picture.Height) throw std::logic_error("a row read below the picture");
    std::copy_n(Picture.Rows[Next++], 3 * Picture.Width, row);
    ++RowsRead;
  };
  const auto skip = [this](int count) {
    // With 10 rows and Next at 7, a skip of 3 passes and one of 4 throws.
    if (count < 1 || count > Picture.Height - Next) throw std::logic_error("a skip out of range");
    Next += count;
  };
  return {read, skip};
}

TPixelBuffer GrayRow(const std::vector<int>& values) {
  return MakePicture(static_cast<int>(values.size()), 1,
                     [&](int x, int, int) { return values[x]; });
}

// Red climbs from 40 to 217 and starts again at x = 60; green climbs from 60 to 208 and starts
// again at y = 75.
Rgb Gradient(int x, int y) {
  return {static_cast<std::uint8_t>(40 + x * 3 % 180), static_cast<std::uint8_t>(60 + y * 2 % 150),
          static_cast<std::uint8_t>(120)};
}

Rgb PixelAt(const TPixelGrid& grid, int x, int y) {
  const std::uint8_t* at = grid.Rows[y] + 3 * x;
  return {at[2], at[1], at[0]};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.Red - b.Red) <= tolerance && std::abs(a.Green - b.Green) <= tolerance &&
         std::abs(a.Blue - b.Blue) <= tolerance;
}

std::vector<int> RowBytes(const TPixelGrid& grid, int y, int b) {
  std::vector<int> bytes;
  for (int x = 0; x < grid.Width; ++x) bytes.push_back(grid.Rows[y][3 * x + b]);
  return bytes;
}

std::vector<std::uint8_t> Memory(const TPixelGrid& grid) {
  return {grid.PixelData, grid.PixelData + grid.DataSize};
}

}  // namespace framara::testing
