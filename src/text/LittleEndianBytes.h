#pragma once

#include <cstdint>
#include <span>

#include "common/UserError.h"

namespace framara {

// The one way the bitmap reader looks at a file's bytes: every offset and length is checked
// against the data in 64-bit arithmetic before a byte is touched, and a read that would leave
// the data raises "Bitmap image is not valid".
class LittleEndianBytes {
 public:
  explicit LittleEndianBytes(std::span<const std::uint8_t> data) : data_(data) {}

  std::int64_t Size() const { return static_cast<std::int64_t>(data_.size()); }

  // True when `length` bytes starting at `at` lie wholly inside the data.
  bool Holds(std::int64_t at, std::int64_t length) const {
    return at >= 0 && length >= 0 && at <= Size() && length <= Size() - at;
  }

  std::span<const std::uint8_t> Range(std::int64_t at, std::int64_t length) const {
    if (!Holds(at, length)) throw UserError(Message::BitmapNotValid, std::string_view{});
    return data_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
  }

  std::uint8_t U8(std::int64_t at) const { return Range(at, 1)[0]; }
  std::uint16_t U16(std::int64_t at) const { return static_cast<std::uint16_t>(Number(at, 2)); }
  std::uint32_t U32(std::int64_t at) const { return Number(at, 4); }
  std::int32_t S32(std::int64_t at) const { return static_cast<std::int32_t>(Number(at, 4)); }

 private:
  std::uint32_t Number(std::int64_t at, int length) const {
    const std::span<const std::uint8_t> bytes = Range(at, length);
    std::uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i) value = value << 8 | bytes[static_cast<std::size_t>(i)];
    return value;
  }

  std::span<const std::uint8_t> data_;
};

}  // namespace framara
