#pragma once

#include <cstdint>
#include <initializer_list>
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

// The compressions the tests write.
constexpr std::uint32_t kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3;

// The size of the uncompressed test bitmaps: odd, so that rows are padded.
constexpr int kBmpWidth = 13, kBmpHeight = 5;

// An uncompressed bitmap of kBmpWidth x kBmpHeight pixels of well-mixed values: palette
// indices up to 8 bits (over `colours` entries, 0 for the depth's full palette), raw pixels
// above.
BmpFields Uncompressed(int bits, std::uint32_t headerBytes = 40, int colours = 0);
// The same at 16 or 32 bits with colour masks.
BmpFields Masked(int bits, std::uint32_t headerBytes, std::vector<std::uint32_t> masks);
// A run-length encoded bitmap at 4 or 8 bits with a full palette and the given encoded data.
BmpFields RunLengthEncoded(int bits, int width, int height, std::string pixels);

// Bytes written out one by one.
std::string Raw(std::initializer_list<int> bytes);

}  // namespace framara::testing
