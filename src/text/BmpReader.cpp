#include "text/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "common/RegularFile.h"
#include "common/UserError.h"

namespace framara {
namespace {

[[noreturn]] void NotValid() {
  throw UserError(Message::BitmapNotValid, std::string_view{});
}

void Require(bool condition) {
  if (!condition) NotValid();
}

constexpr std::int64_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::array<std::uint32_t, 5> kInfoHeaderSizes = {40, 52, 56, 108, 124};

enum Compression : std::uint32_t {
  kPlain = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// One colour channel of a 16- or 32-bit pixel, given by its mask. A channel of up to 8 bits
// is scaled by the power of two that takes its range to 256 (5 bits give 0 to 248); a wider
// one keeps its top 8 bits; an empty mask gives 0.
class Channel {
 public:
  explicit Channel(std::uint32_t mask = 0)
      : mask_(mask),
        shift_(mask == 0 ? 0 : std::countr_zero(mask)),
        width_(std::bit_width(mask >> shift_)) {}

  std::uint8_t Of(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel & mask_) >> shift_;
    return static_cast<std::uint8_t>(width_ <= 8 ? value << (8 - width_) : value >> (width_ - 8));
  }

 private:
  std::uint32_t mask_;
  int shift_;
  int width_;
};

// What the headers say about the pixels.
struct Layout {
  std::int64_t Width = 0, Height = 0;
  bool TopDown = false;
  int Bits = 0;
  std::uint32_t Compression = kPlain;
  std::int64_t PixelOffset = 0;
  std::vector<TPixel> Palette;
  Channel Red, Green, Blue;
};

bool ValidDepth(int bits, std::uint32_t compression) {
  switch (compression) {
    case kPlain:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kRle8:
      return bits == 8;
    case kRle4:
      return bits == 4;
    case kBitFields:
    case kAlphaBitFields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

void ReadPalette(const ByteReader& bytes, std::int64_t at, int entryBytes,
                 std::uint32_t declaredColours, Layout& layout) {
  const std::uint32_t full = 1u << layout.Bits;
  const std::uint32_t colours =
      declaredColours == 0 || declaredColours > full ? full : declaredColours;
  const std::span<const std::uint8_t> entries = bytes.Range(at, std::int64_t{colours} * entryBytes);
  for (std::size_t entry = 0; entry < entries.size(); entry += entryBytes) {
    layout.Palette.push_back({entries[entry], entries[entry + 1], entries[entry + 2]});
  }
}

Layout ReadLayout(const ByteReader& bytes, std::int64_t maxPixels) {
  Require(bytes.U8(0) == 'B' && bytes.U8(1) == 'M');
  Layout layout;
  layout.PixelOffset = bytes.U32(10);
  const std::uint32_t headerBytes = bytes.U32(kFileHeaderBytes);
  // Where the palette or the colour masks begin; the pixels may not start before.
  std::int64_t headersEnd = kFileHeaderBytes + headerBytes;
  int planes = 0, paletteEntryBytes = 4;
  std::uint32_t declaredColours = 0;
  if (headerBytes == kCoreHeaderBytes) {
    layout.Width = bytes.U16(18);
    layout.Height = bytes.U16(20);
    planes = bytes.U16(22);
    layout.Bits = bytes.U16(24);
    paletteEntryBytes = 3;
  } else {
    Require(std::find(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(), headerBytes) !=
            kInfoHeaderSizes.end());
    layout.Width = bytes.S32(18);
    const std::int64_t height = bytes.S32(22);
    layout.TopDown = height < 0;
    layout.Height = layout.TopDown ? -height : height;
    planes = bytes.U16(26);
    layout.Bits = bytes.U16(28);
    layout.Compression = bytes.U32(30);
    declaredColours = bytes.U32(46);
  }
  Require(planes == 1 && ValidDepth(layout.Bits, layout.Compression));
  Require(layout.Width > 0 && layout.Height > 0 && layout.Width * layout.Height <= maxPixels);
  // Run-length encoded pixels are stored bottom-up only.
  Require(!layout.TopDown || layout.Compression == kPlain || layout.Compression >= kBitFields);

  const bool masked = layout.Compression == kBitFields || layout.Compression == kAlphaBitFields;
  if (masked) {
    // After a 40-byte header the masks follow it; the longer headers hold them.
    const std::int64_t masksAt = kFileHeaderBytes + kInfoHeaderBytes;
    layout.Red = Channel(bytes.U32(masksAt));
    layout.Green = Channel(bytes.U32(masksAt + 4));
    layout.Blue = Channel(bytes.U32(masksAt + 8));
    if (headerBytes == kInfoHeaderBytes) headersEnd += layout.Compression == kBitFields ? 12 : 16;
  } else if (layout.Bits == 16) {
    layout.Red = Channel(0x7C00), layout.Green = Channel(0x03E0), layout.Blue = Channel(0x001F);
  } else if (layout.Bits == 32) {
    layout.Red = Channel(0xFF0000), layout.Green = Channel(0xFF00), layout.Blue = Channel(0xFF);
  }
  if (layout.Bits <= 8) {
    ReadPalette(bytes, headersEnd, paletteEntryBytes, declaredColours, layout);
  }
  Require(layout.PixelOffset >= headersEnd);
  return layout;
}

void PutPixel(std::uint8_t* row, std::int64_t x, const TPixel& colour) {
  row[3 * x] = colour.Blue;
  row[3 * x + 1] = colour.Green;
  row[3 * x + 2] = colour.Red;
}

const TPixel& PaletteColour(const Layout& layout, unsigned index) {
  Require(index < layout.Palette.size());
  return layout.Palette[index];
}

// The palette index of pixel x in a row of 1, 4 or 8 bits per pixel, leftmost in the high bits.
unsigned PackedIndex(std::span<const std::uint8_t> row, std::int64_t x, int bits) {
  const std::int64_t bit = x * bits;
  const int shift = 8 - bits - static_cast<int>(bit % 8);
  return row[static_cast<std::size_t>(bit / 8)] >> shift & ((1u << bits) - 1);
}

std::uint32_t PackedValue(std::span<const std::uint8_t> row, std::int64_t x, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = value << 8 | row[static_cast<std::size_t>(x * bytes + i)];
  return value;
}

void DecodeRow(std::span<const std::uint8_t> row, const Layout& layout, std::uint8_t* target) {
  for (std::int64_t x = 0; x < layout.Width; ++x) {
    if (layout.Bits <= 8) {
      PutPixel(target, x, PaletteColour(layout, PackedIndex(row, x, layout.Bits)));
    } else if (layout.Bits == 24) {
      const std::size_t at = static_cast<std::size_t>(3 * x);
      PutPixel(target, x, {row[at], row[at + 1], row[at + 2]});
    } else {
      const std::uint32_t value = PackedValue(row, x, layout.Bits / 8);
      PutPixel(target, x, {layout.Blue.Of(value), layout.Green.Of(value), layout.Red.Of(value)});
    }
  }
}

void DecodePlain(const ByteReader& bytes, const Layout& layout, TPixelBuffer& picture) {
  const std::int64_t rowBytes = (layout.Width * layout.Bits + 31) / 32 * 4;
  const std::span<const std::uint8_t> pixels =
      bytes.Range(layout.PixelOffset, rowBytes * layout.Height);
  for (std::int64_t row = 0; row < layout.Height; ++row) {
    const std::int64_t y = layout.TopDown ? row : layout.Height - 1 - row;
    DecodeRow(pixels.subspan(static_cast<std::size_t>(row * rowBytes),
                             static_cast<std::size_t>(rowBytes)),
              layout, picture.Rows[y]);
  }
}

// Run-length encoded pixels: pairs of a count and a palette index (two alternating indices at
// 4 bits), or a zero and an escape: end of line, end of bitmap, a move right and up, or a run
// of literal indices padded to an even number of bytes. A run that leaves its row, a move out
// of the picture or data that ends before the last row is done are refused.
class RleDecoder {
 public:
  RleDecoder(const ByteReader& bytes, const Layout& layout, TPixelBuffer& picture)
      : bytes_(bytes), layout_(layout), picture_(picture), at_(layout.PixelOffset) {}

  void Decode() {
    FillWithFirstColour();
    const bool fourBits = layout_.Compression == kRle4;
    while (bytes_.Holds(at_, 2)) {
      const unsigned count = bytes_.U8(at_), value = bytes_.U8(at_ + 1);
      at_ += 2;
      if (count > 0) {
        for (unsigned i = 0; i < count; ++i) Put(fourBits ? Nibble(value, i) : value);
      } else if (value == 0) {
        Require(row_ < layout_.Height);
        x_ = 0;
        ++row_;
      } else if (value == 1) {
        return;
      } else if (value == 2) {
        x_ += bytes_.U8(at_);
        row_ += bytes_.U8(at_ + 1);
        at_ += 2;
        Require(x_ <= layout_.Width && row_ <= layout_.Height);
      } else {
        const std::int64_t length = fourBits ? (value + 1) / 2 : value;
        const std::span<const std::uint8_t> literal = bytes_.Range(at_, length);
        for (unsigned i = 0; i < value; ++i) Put(fourBits ? Nibble(literal[i / 2], i) : literal[i]);
        at_ += (length + 1) / 2 * 2;
      }
    }
    Require(row_ >= layout_.Height);
  }

 private:
  static unsigned Nibble(unsigned pair, unsigned i) { return i % 2 == 0 ? pair >> 4 : pair & 15; }

  void FillWithFirstColour() {
    const TPixel& first = PaletteColour(layout_, 0);
    for (int y = 0; y < picture_.Height; ++y) {
      for (int x = 0; x < picture_.Width; ++x) PutPixel(picture_.Rows[y], x, first);
    }
  }

  void Put(unsigned index) {
    Require(x_ < layout_.Width && row_ < layout_.Height);
    PutPixel(picture_.Rows[layout_.Height - 1 - row_], x_++, PaletteColour(layout_, index));
  }

  const ByteReader& bytes_;
  const Layout& layout_;
  TPixelBuffer& picture_;
  std::int64_t at_;
  std::int64_t x_ = 0, row_ = 0;
};

// The largest file a bitmap within the pixel limit can need: at most 4 bytes a pixel, rows
// padding included, and its headers and palette. Bytes past it are never read.
constexpr std::int64_t kMaxBitmapFileBytes = 4 * kMaxBitmapPixels + (std::int64_t{64} << 10);

}  // namespace

TPixelBuffer DecodeBmp(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
  const ByteReader data(bytes, ByteOrder::Little);
  try {
    const Layout layout = ReadLayout(data, maxPixels);
    TPixelBuffer picture(static_cast<int>(layout.Width), static_cast<int>(layout.Height));
    if (layout.Compression == kRle8 || layout.Compression == kRle4) {
      RleDecoder(data, layout, picture).Decode();
    } else {
      DecodePlain(data, layout, picture);
    }
    return picture;
  } catch (const ByteOverrun&) {
    NotValid();
  }
}

TPixelBuffer ReadBmpFile(const std::string& path) {
  const std::string bytes =
      ReadRegularFileOrThrow(path, static_cast<std::size_t>(kMaxBitmapFileBytes));
  return DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace framara
