#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteOrder.h"

namespace framara {

// The start of an Exif APP1 payload: "Exif", two zero bytes, then the TIFF structure.
inline constexpr std::string_view kExifPayloadHeader{"Exif\0\0", 6};

// TIFF format codes of the values the payload reader and writer handle.
enum ExifFormat : std::uint16_t {
  kExifAscii = 2,
  kExifShort = 3,
  kExifLong = 4,
  kExifRational = 5,
  kExifUndefined = 7,
};

// One directory entry. `ValueIndex` is the index of the value's bytes in the payload, or
// nullopt when they do not lie wholly inside it (or the format has no size).
struct ExifEntry {
  std::uint16_t Tag = 0;
  std::uint16_t Format = 0;
  std::uint32_t Count = 0;
  std::optional<std::int64_t> ValueIndex;
};

// An unsigned TIFF rational, kept as stored so that a copy shows the same value.
struct ExifRational {
  std::uint32_t Numerator = 0;
  std::uint32_t Denominator = 1;

  bool operator==(const ExifRational&) const = default;
};

// Reads the TIFF structure of one Exif APP1 payload (the bytes after the segment's length
// field). Every read is checked against the payload in 64-bit arithmetic; nothing outside it
// is ever touched, and a malformed part reads as absent.
class ExifPayloadReader {
 public:
  // Nullopt unless the payload starts with the Exif header, a byte-order mark and the TIFF
  // magic number.
  static std::optional<ExifPayloadReader> Open(std::string_view payload);

  // TIFF offset of the first directory (IFD0).
  std::uint32_t FirstDirectory() const { return firstDirectory_; }
  // The entries of the directory at that TIFF offset; none when its count or any of its
  // entries would leave the payload.
  std::vector<ExifEntry> Directory(std::uint32_t tiffOffset) const;

  // The first component of a SHORT or LONG value.
  std::optional<std::uint32_t> Unsigned(const ExifEntry& entry) const;
  // Unsigned of the entry with that tag in `directory`; nullopt without one.
  std::optional<std::uint32_t> UnsignedOf(const std::vector<ExifEntry>& directory,
                                          std::uint16_t tag) const;
  // The first component of a RATIONAL value with a non-zero denominator.
  std::optional<ExifRational> Rational(const ExifEntry& entry) const;
  // An ASCII value up to its first zero byte; nullopt when that leaves nothing.
  std::optional<std::string> Text(const ExifEntry& entry) const;
  // An ASCII value of up to two parts, as a Copyright holds the photographer's and the
  // editor's (TwoTextParts); nullopt when that leaves nothing.
  std::optional<std::string> TwoPartText(const ExifEntry& entry) const;

 private:
  ExifPayloadReader(std::string_view payload, bool bigEndian, std::uint32_t firstDirectory)
      : bytes_(payload, BigEndianIf(bigEndian)), firstDirectory_(firstDirectory) {}
  // The part of an ASCII value that `part` keeps of its bytes; nullopt when that is empty.
  std::optional<std::string> AsciiValue(const ExifEntry& entry,
                                        std::string_view (*part)(std::string_view)) const;

  ByteReader bytes_;
  std::uint32_t firstDirectory_;
};

// The text up to the end of its second part (a zero byte ends each part), without the zero
// bytes at its end.
std::string_view TwoTextParts(std::string_view text);

// The entry with that tag, or nullopt.
std::optional<ExifEntry> FindEntry(const std::vector<ExifEntry>& directory, std::uint16_t tag);

// The Orientation (tag 0x0112) of IFD0: 1 to 8, or 1 when the payload, the directory or the
// value is missing, malformed or out of range.
int ExifOrientationOf(std::string_view payload);

}  // namespace framara
