#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteOrder.h"
#include "exif/ExifTags.h"

namespace framara {

// A fault of the Exif data that ends the decoding of one directory: a read past the data, or a
// fault the decoder finds itself. It never leaves ProcessFile.
using ExifDataError = ByteOverrun;

// Between the components of one rendered value, and between the entries of a value list.
inline constexpr std::string_view ExifDataSep = ", ";
inline constexpr std::string_view ExifDecodeSep = ",";

// Bytes of one component for the format codes 0 to 12 (code 0 has no size).
inline constexpr std::array<std::int32_t, 13> BytesPerFormat = {0, 1, 1, 2, 4, 8, 1,
                                                                1, 2, 4, 8, 4, 8};
// Codes above 12 are unknown to the table; each of their components counts as one byte, so
// that the listing shows one "?" per byte.
std::int32_t FormatSize(std::uint16_t format);

// The value routines below read multi-byte numbers big-endian when `bigEndian`, little-endian
// otherwise.

// The bytes as a signed 32-bit number, first byte most significant in big-endian order, no
// sign extension for short values.
std::int32_t FoldBytes(std::string_view bytes, bool bigEndian);
// The value as a number; a rational with a zero denominator raises ExifDataError.
double ValueToNumber(std::string_view value, std::uint16_t format, bool bigEndian);
// The listing text of a value: its components separated by ExifDataSep, numbers with their
// description when the value list has one. A format without a size raises ExifDataError.
std::string RenderValue(std::string_view value, std::uint16_t format, std::string_view values,
                        bool bigEndian);
// The description of `key` in a value list, or empty when the list lacks it.
std::string DescribeValue(std::string_view values, std::string_view key);
// The text without the bytes up to 0x20 at either end.
std::string_view TrimControls(std::string_view text);
// At most the first 50 bytes, control bytes shown as ".".
std::string MakePrintable(std::string_view text);
// "n/d" as n / d; 0.0 for anything that is not such a fraction with a non-zero denominator.
double CvtIrrational(std::string_view text);
// A rendered time stamp as "h:m:s".
std::string CvtTime(const std::string& text);
// A rendered latitude or longitude as degrees, minutes and seconds.
std::string GpsPosn(const std::string& text);

// The first `count` fractions of a rendered value of several rationals: each piece ends at the
// next ExifDataSep, each rest starts after its comma and is cut to 64 characters, and the
// last rest is the last piece.
std::vector<double> SplitFractions(std::string_view text, int count);

// printf formatting into a text of any length.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One 12-byte directory entry with the bytes of its value.
struct DirectoryEntry {
  std::uint16_t Tag = 0;
  std::uint16_t Format = 0;
  std::int32_t Components = 0;
  std::int32_t Size = 0;  // component size times count, wrapping as 32-bit arithmetic does
  std::int64_t ValueIndex = 0;
  std::string_view Value;
  bool BigEndian = false;  // the byte order of the directory, which its value shares
};

// The entry at index `entry`, whose whole 12 bytes must lie in the data, read in the data's
// byte order. A value longer than 4 bytes lies at `valueOrigin` plus its offset.
DirectoryEntry ReadDirectoryEntry(const ByteReader& data, std::int64_t entry,
                                  std::int64_t valueOrigin);
// The bytes of a text value without its closing zero byte; a camera that wrote none (a count
// without room for it) keeps its last byte, and so does a value cut by the end of the data.
std::string_view TextBytes(const DirectoryEntry& entry);
// The listing text of an entry: quoted bytes for ASCII and UNDEFINED values, the rendered
// value otherwise, then the row's routine when `convert` is set, or MakePrintable.
std::string EntryText(const DirectoryEntry& entry, const TagTableRow* row, bool convert);
// The text of a UserComment entry: its 8-byte character code decoded (UNICODE in the data's
// byte order, as UTF-8; ASCII, JIS and the undefined code as the bytes stored), every
// character kept, trailing zero bytes and blanks dropped. A value without a known code is
// taken whole, as the bytes stored.
std::string UserCommentText(const DirectoryEntry& entry);
// The entry's value as a number (ValueToNumber).
double EntryNumber(const DirectoryEntry& entry);
// One listing line: CR LF, the name, " = " and the text.
std::string ListingLine(std::string_view name, const std::string& text);

}  // namespace framara
