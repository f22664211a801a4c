#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace framara {

// Raised by every read that would leave the data, and by the other faults that end the
// decoding of one directory. It never leaves ProcessFile.
struct ExifDataError {};

// The one way the reader looks at bytes that came from a file: every index is checked against
// the data in 64-bit arithmetic before a byte is touched.
class ByteReader {
 public:
  ByteReader(std::string_view data, bool bigEndian) : data_(data), bigEndian_(bigEndian) {}

  std::string_view Data() const { return data_; }
  bool BigEndian() const { return bigEndian_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(data_.size()); }

  // True when `length` bytes starting at `index` lie wholly inside the data.
  bool Holds(std::int64_t index, std::int64_t length) const {
    return index >= 0 && length >= 0 && index <= Size() && length <= Size() - index;
  }
  void Require(std::int64_t index, std::int64_t length) const {
    if (!Holds(index, length)) throw ExifDataError{};
  }

  std::uint16_t U16(std::int64_t index) const {
    Require(index, 2);
    return static_cast<std::uint16_t>(Fold(data_.substr(static_cast<std::size_t>(index), 2)));
  }
  std::int32_t S32(std::int64_t index) const {
    Require(index, 4);
    return static_cast<std::int32_t>(Fold(data_.substr(static_cast<std::size_t>(index), 4)));
  }

  // The lenient cut that value bytes use: a start below 0 starts at 0, a start at or past the
  // end gives nothing, a negative length is 0, a length past the end stops at the end.
  std::string_view Substring(std::int64_t start, std::int64_t length) const {
    if (start < 0) start = 0;
    if (start >= Size() || length <= 0) return {};
    const std::int64_t available = Size() - start;
    return data_.substr(static_cast<std::size_t>(start),
                        static_cast<std::size_t>(length < available ? length : available));
  }

  // The bytes as one unsigned number in this reader's byte order, keeping the low 32 bits.
  std::uint32_t Fold(std::string_view bytes) const {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char byte = bigEndian_ ? bytes[i] : bytes[bytes.size() - 1 - i];
      sum = sum * 256u + static_cast<std::uint8_t>(byte);
    }
    return sum;
  }

 private:
  std::string_view data_;
  bool bigEndian_;
};

}  // namespace framara
