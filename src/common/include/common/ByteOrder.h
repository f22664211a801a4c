#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace framara {

enum class ByteOrder { Little, Big };

constexpr ByteOrder BigEndianIf(bool bigEndian) {
  return bigEndian ? ByteOrder::Big : ByteOrder::Little;
}

// Raised by every read of a ByteReader that would leave its data.
struct ByteOverrun {};

// The one way the layers look at bytes that came from a file: every offset and length is
// checked against the data in 64-bit arithmetic before a byte is touched, and a read that would
// leave the data raises ByteOverrun.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> data, ByteOrder order) : data_(data), order_(order) {}
  ByteReader(std::string_view data, ByteOrder order)
      : ByteReader({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, order) {}

  bool BigEndian() const { return order_ == ByteOrder::Big; }
  std::int64_t Size() const { return static_cast<std::int64_t>(data_.size()); }

  // True when `length` bytes starting at `at` lie wholly inside the data.
  bool Holds(std::int64_t at, std::int64_t length) const {
    return at >= 0 && length >= 0 && at <= Size() && length <= Size() - at;
  }
  void Require(std::int64_t at, std::int64_t length) const {
    if (!Holds(at, length)) throw ByteOverrun{};
  }

  std::span<const std::uint8_t> Range(std::int64_t at, std::int64_t length) const {
    Require(at, length);
    return data_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
  }

  std::uint8_t U8(std::int64_t at) const { return Range(at, 1)[0]; }
  std::uint16_t U16(std::int64_t at) const {
    return static_cast<std::uint16_t>(Fold(Range(at, 2)));
  }
  std::uint32_t U32(std::int64_t at) const {
    return static_cast<std::uint32_t>(Fold(Range(at, 4)));
  }
  std::int32_t S32(std::int64_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::uint64_t U64(std::int64_t at) const { return Fold(Range(at, 8)); }

  // The lenient cut that Exif value bytes use: a start below 0 starts at 0, a start at or past
  // the end gives nothing, a negative length is 0, a length past the end stops at the end.
  std::string_view Substring(std::int64_t start, std::int64_t length) const {
    if (start < 0) start = 0;
    if (start >= Size() || length <= 0) return {};
    const std::int64_t available = Size() - start;
    return {reinterpret_cast<const char*>(data_.data()) + start,
            static_cast<std::size_t>(length < available ? length : available)};
  }

  // The bytes as one unsigned number in this reader's byte order, keeping the low 64 bits.
  std::uint64_t Fold(std::span<const std::uint8_t> bytes) const {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      sum = sum << 8 | (BigEndian() ? bytes[i] : bytes[bytes.size() - 1 - i]);
    }
    return sum;
  }
  std::uint64_t Fold(std::string_view bytes) const {
    return Fold({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  }

 private:
  std::span<const std::uint8_t> data_;
  ByteOrder order_;
};

// Numbers as bytes in one byte order, the writing side of ByteReader.
class ByteWriter {
 public:
  explicit constexpr ByteWriter(ByteOrder order) : order_(order) {}

  std::string U16(std::uint16_t value) const { return Number(value, 2); }
  std::string U32(std::uint32_t value) const { return Number(value, 4); }
  std::string U64(std::uint64_t value) const { return Number(value, 8); }

 private:
  std::string Number(std::uint64_t value, int count) const {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (int i = 0; i < count; ++i) {
      const int shift = 8 * (order_ == ByteOrder::Big ? count - 1 - i : i);
      bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
  }

  ByteOrder order_;
};

}  // namespace framara
