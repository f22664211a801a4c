#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace framara::testing {

// The fields of a BMP file as the tests write it, byte by byte.
struct BmpFields {
  std::uint32_t HeaderBytes = 40;  // 12 (core), 40, 52, 56, 108 or 124
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // negative: the rows are stored top-down
  std::uint16_t Planes = 1;
  std::uint16_t Bits = 24;
  std::uint32_t Compression = 0;
  std::uint32_t ColourCount = 0;
  std::vector<std::uint32_t> Palette;  // 0x00RRGGBB each
  // Red, green, blue (and alpha): after a 40-byte header, else in the header's mask fields.
  std::vector<std::uint32_t> Masks;
  std::string Pixels;             // the pixel data as stored
  std::int64_t PixelOffset = -1;  // -1: right after the headers and the palette
};

std::string BmpFile(const BmpFields& fields);

// Uncompressed pixel data: `value(x, row)` packed at `bits` per pixel, leftmost in the high
// bits below 8 bits and little-endian above, rows in file order each padded to 4 bytes.
std::string PackedRows(int width, int rows, int bits,
                       const std::function<std::uint32_t(int x, int row)>& value);

// A palette of `colours` varied entries, none black or white.
std::vector<std::uint32_t> TestPalette(int colours);

// A well-mixed raw value for each pixel position.
std::uint32_t Scramble(int x, int row);

}  // namespace framara::testing
