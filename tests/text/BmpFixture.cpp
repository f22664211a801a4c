/*
 * Builds BMP files byte by byte from a BmpFields record. Uncompressed, Masked and RunLengthEncoded
 * each return a filled record, which a test can change before BmpFile turns it into a file header,
 * info header, palette and pixels. BmpFile writes the fields as given and does not check them
 * against each other.
 */
#include "BmpFixture.h"

#include <functional>

namespace framara::testing {
namespace {

// Writes the low byte first and drops what does not fit in `size`: 2835 in four bytes is 13 0B 00
// 00. A negative height cast to unsigned keeps its two's complement bytes, so -2 becomes FE FF FF
// FF.
void Put(std::string& bytes, std::uint32_t value, int size) {
  for (int at = 0; at < size; ++at) bytes += static_cast<char>(value >> (8 * at) & 0xFF);
}

// The info header's fields after its first 40 bytes, cut to the header's size: four masks,
// the colour space, its end points and gamma, the rendering intent and the profile fields.
std::string LongHeaderTail(const BmpFields& fields) {
  std::string tail;
  for (std::size_t mask = 0; mask < 4; ++mask) {
    // Masks the record lacks are written as 0. For a 40-byte header the tail is cut to nothing,
    // and BmpFile puts the masks after the header instead.
    Put(tail, fields.HeaderBytes > 40 && mask < fields.Masks.size() ? fields.Masks[mask] : 0, 4);
  }
  Put(tail, 0x73524742, 4);  // sRGB
  tail.append(36 + 12, '\0');
  Put(tail, 4, 4);
  tail.append(12, '\0');
  // The full tail is 84 bytes, enough for a 124-byte header; a 108-byte header takes the first 68.
  return tail.substr(0, fields.HeaderBytes - 40);
}

// Uncompressed pixel data: `value(x, row)` packed at `bits` per pixel, leftmost in the high
// bits below 8 bits and little-endian above, rows in file order each padded to 4 bytes.
std::string PackedRows(int width, int rows, int bits,
                       const std::function<std::uint32_t(int x, int row)>& value) {
  // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so 4 units or 16
  // bytes.
  const int rowBytes = (width * bits + 31) / 32 * 4;
  std::string pixels;
  for (int row = 0; row < rows; ++row) {
    std::string bytes(static_cast<std::size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
      const std::uint32_t raw = value(x, row);
      if (bits < 8) {
        const int bit = x * bits;
        // At 4 bits, pixel 0 is shifted by 4 into the high half and pixel 1 by 0 into the low
        // half. The value must fit in `bits`, or it would spill over its neighbours.
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | raw << (8 - bits - bit % 8));
      } else {
        // Only the low bytes are stored, so a full 32-bit scrambled value can be passed at any
        // depth.
        for (int at = 0; at < bits / 8; ++at)
          bytes[x * bits / 8 + at] = static_cast<char>(raw >> (8 * at));
      }
    }
    pixels += bytes;
  }
  return pixels;
}

// Varied palette entries, none black or white.
std::vector<std::uint32_t> TestPalette(int colours) {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(colours); ++i) {
    // The remainder plus 8 keeps each channel between 8 and 247. Entry 0 is 24, 40, 56, packed as
    // 0x182838.
    const std::uint32_t red = (16 + 7 * i) % 240 + 8, green = (32 + 13 * i) % 240 + 8,
                        blue = (48 + 29 * i) % 240 + 8;
    palette.push_back(red << 16 | green << 8 | blue);
  }
  return palette;
}

// A well-mixed raw value for each pixel position.
std::uint32_t Scramble(int x, int row) {
  // Depends on the position alone, so a picture comes out the same every time. The products wrap
  // as unsigned arithmetic, which is well defined.
  std::uint32_t h = static_cast<std::uint32_t>(x + 1) * 0x9E3779B1u ^
                    static_cast<std::uint32_t>(row + 7) * 0x85EBCA77u;
  h ^= h >> 13;
  return h * 0xC2B2AE35u ^ h >> 16;
}

}  // namespace

std::string BmpFile(const BmpFields& fields) {
  std::string info;
  // The 12-byte header has 16-bit sizes and ends after the bit depth; the longer ones share the
  // 40-byte layout.
  const bool core = fields.HeaderBytes == 12;
  Put(info, fields.HeaderBytes, 4);
  if (core) {
    Put(info, static_cast<std::uint32_t>(fields.Width), 2);
    Put(info, static_cast<std::uint32_t>(fields.Height), 2);
    Put(info, fields.Planes, 2);
    Put(info, fields.Bits, 2);
  } else {
    Put(info, static_cast<std::uint32_t>(fields.Width), 4);
    Put(info, static_cast<std::uint32_t>(fields.Height), 4);
    Put(info, fields.Planes, 2);
    Put(info, fields.Bits, 2);
    Put(info, fields.Compression, 4);
    Put(info, static_cast<std::uint32_t>(fields.Pixels.size()), 4);
    Put(info, 2835, 4);
    Put(info, 2835, 4);
    Put(info, fields.ColourCount, 4);
    Put(info, 0, 4);
    info += LongHeaderTail(fields);
    // These masks lie between header and palette. Being part of `info`, they also count towards
    // the pixel offset and file size below.
    if (fields.HeaderBytes == 40) {
      for (std::uint32_t mask : fields.Masks) Put(info, mask, 4);
    }
  }
  // Low byte first turns 0xRRGGBB into blue, green, red; the 4-byte form adds a zero.
  for (std::uint32_t colour : fields.Palette) Put(info, colour, core ? 3 : 4);
  // A negative PixelOffset asks for the real position: a 40-byte header with 256 colours gives 14
  // + 40 + 1024 = 1078. Any other value is written as it is, but the pixels do not move.
  const std::int64_t offset =
      fields.PixelOffset >= 0 ? fields.PixelOffset : static_cast<std::int64_t>(14 + info.size());
  std::string file = "BM";
  Put(file, static_cast<std::uint32_t>(14 + info.size() + fields.Pixels.size()), 4);
  Put(file, 0, 4);
  Put(file, static_cast<std::uint32_t>(offset), 4);
  return file + info + fields.Pixels;
}

std::string Raw(std::initializer_list<int> bytes) {
  std::string raw;
  for (int byte : bytes) raw += static_cast<char>(byte);
  return raw;
}

// An uncompressed bitmap of kBmpWidth x kBmpHeight pixels of scrambled values: palette indices
BmpFields Uncompressed(int bits, std::uint32_t headerBytes, int colours) {
  BmpFields fields;
  fields.HeaderBytes = headerBytes;
  fields.Width = kBmpWidth;
  fields.Height = kBmpHeight;
  fields.Bits = static_cast<std::uint16_t>(bits);
  if (bits <= 8) {
    // Zero colours means a full palette of 2^bits entries, with ColourCount left at its initial
    // value. A smaller palette also limits the indices below, so no pixel points past its end.
    const int entries = colours > 0 ? colours : 1 << bits;
    fields.Palette = TestPalette(entries);
    if (colours > 0) fields.ColourCount = static_cast<std::uint32_t>(colours);
    fields.Pixels = PackedRows(kBmpWidth, kBmpHeight, bits, [entries](int x, int row) {
      return Scramble(x, row) % static_cast<std::uint32_t>(entries);
    });
  } else {
    fields.Pixels = PackedRows(kBmpWidth, kBmpHeight, bits, Scramble);
  }
  return fields;
}

BmpFields Masked(int bits, std::uint32_t headerBytes, std::vector<std::uint32_t> masks) {
  // The scrambled pixels stay as they are; the masks only change how a reader splits them into
  // channels.
  BmpFields fields = Uncompressed(bits, headerBytes);
  fields.Compression = kBmpBitFields;
  fields.Masks = std::move(masks);
  return fields;
}

// `pixels` must already be run-length encoded, and is not compared with the width and height. A
// depth other than 8 is marked as the 4-bit kind.
BmpFields RunLengthEncoded(int bits, int width, int height, std::string pixels) {
  BmpFields fields;
  fields.Width = width;
  fields.Height = height;
  fields.Bits = static_cast<std::uint16_t>(bits);
  fields.Compression = bits == 8 ? kBmpRle8 : kBmpRle4;
  fields.Palette = TestPalette(1 << bits);
  fields.Pixels = std::move(pixels);
  return fields;
}

}  // namespace framara::testing
