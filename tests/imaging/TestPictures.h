#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "imaging/PixelBuffer.h"

namespace framara::testing {

// Every filler byte of a test picture holds this value, so that a write into the padding
// shows, and a read of it spoils the result.
constexpr std::uint8_t kSentinel = 0xA5;

inline void FillPadding(TPixelGrid& grid) {
  for (int y = 0; y < grid.Height; ++y) {
    for (int i = 3 * grid.Width; i < grid.RowStride; ++i) grid.Rows[y][i] = kSentinel;
  }
}

inline bool PaddingIntact(const TPixelGrid& grid) {
  for (int y = 0; y < grid.Height; ++y) {
    for (int i = 3 * grid.Width; i < grid.RowStride; ++i) {
      if (grid.Rows[y][i] != kSentinel) return false;
    }
  }
  return true;
}

// A picture whose byte `b` (0 blue, 1 green, 2 red) of pixel (x, y) is value(x, y, b), with
// sentinel padding.
inline TPixelBuffer MakePicture(int width, int height,
                                const std::function<int(int x, int y, int b)>& value) {
  TPixelBuffer picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int b = 0; b < 3; ++b) {
        picture.Rows[y][3 * x + b] = static_cast<std::uint8_t>(value(x, y, b));
      }
    }
  }
  FillPadding(picture);
  return picture;
}

inline TPixelBuffer RandomPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  return MakePicture(width, height, [&](int, int, int) { return byte(random); });
}

// One row of pixels whose three bytes are all the given value.
inline TPixelBuffer GrayRow(const std::vector<int>& values) {
  return MakePicture(static_cast<int>(values.size()), 1,
                     [&](int x, int, int) { return values[x]; });
}

// The given byte of every pixel of row y.
inline std::vector<int> RowBytes(const TPixelGrid& grid, int y, int b = 0) {
  std::vector<int> bytes;
  for (int x = 0; x < grid.Width; ++x) bytes.push_back(grid.Rows[y][3 * x + b]);
  return bytes;
}

inline std::vector<std::uint8_t> Memory(const TPixelGrid& grid) {
  return {grid.PixelData, grid.PixelData + grid.DataSize};
}

}  // namespace framara::testing
