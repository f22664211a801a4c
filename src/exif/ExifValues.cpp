/*
 * Turns the raw bytes of Exif directory entries into listing text, or into numbers for callers
 * that calculate. ReadDirectoryEntry decodes a 12-byte record and locates its value. EntryText
 * quotes text or renders components through RenderValue, then hands the result to the row's
 * conversion routine or to MakePrintable. Routines work on that rendered text, not on the bytes,
 * so CvtIrrational has to parse back the "n/d" form that RenderValue writes.
 */
#include "exif/ExifValues.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "exif/TextBytes.h"

namespace framara {

namespace {

constexpr std::size_t kPrintableLength = 50;
constexpr std::size_t kSplitRestLength = 64;
// MakePrintable keeps 50 bytes and the routines read at most four components, and every
// component renders to at least one byte, so more than 64 components never change a listing
// line; rendering a value of thousands of components for every entry would be slow.
constexpr std::size_t kRenderedComponents = 64;

bool IsIntegerFormat(std::uint16_t format) {
  return format == 1 || format == 3 || format == 4 || format == 6 || format == 8 || format == 9;
}
bool IsRationalFormat(std::uint16_t format) {
  return format == 5 || format == 10;
}

struct Fraction {
  std::int32_t Numerator;
  std::int32_t Denominator;
};

Fraction ReadFraction(std::string_view bytes, bool bigEndian) {
  return {FoldBytes(bytes.substr(0, 4), bigEndian),
          FoldBytes(bytes.substr(std::min<std::size_t>(4, bytes.size()), 4), bigEndian)};
}

// The IEEE value of `width` bytes in the given byte order; a cut value is outside the data.
std::uint64_t FoldWide(std::string_view value, std::size_t width, bool bigEndian) {
  if (value.size() < width) throw ExifDataError{};
  const ByteReader order(value, BigEndianIf(bigEndian));
  // Each half holds 4 * width bits, and the byte order also decides which half is the high one.
  // Little-endian 00 00 80 3F folds to 0x0000 and 0x3F80, giving 0x3F800000, the float 1.0.
  const std::uint64_t first = order.Fold(value.substr(0, width / 2));
  const std::uint64_t second = order.Fold(value.substr(width / 2, width / 2));
  return order.BigEndian() ? (first << (4 * width)) | second : (second << (4 * width)) | first;
}

// A signed decimal integer after optional leading blanks, nothing else, in 32-bit range.
bool ParseInteger(std::string_view text, std::int32_t& result) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Testing after each digit keeps the 64-bit product from overflowing however long the text is.
    // The bound is one above INT32_MAX so that -2147483648 gets through; the same magnitude
    // without a minus is turned down after the loop.
    if (magnitude > 2147483648LL) return false;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return false;
  result = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

// The unsigned casts matter where char is signed: bytes from 0x80 up would compare as negative and
// be stripped like blanks.
std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<std::uint8_t>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<std::uint8_t>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

std::int32_t FormatSize(std::uint16_t format) {
  return format < BytesPerFormat.size() ? BytesPerFormat[format] : 1;
}

std::int32_t FoldBytes(std::string_view bytes, bool bigEndian) {
  return static_cast<std::int32_t>(ByteReader(bytes, BigEndianIf(bigEndian)).Fold(bytes));
}

double ValueToNumber(std::string_view value, std::uint16_t format, bool bigEndian) {
  if (IsIntegerFormat(format)) return FoldBytes(value, bigEndian);
  if (IsRationalFormat(format)) {
    const Fraction fraction = ReadFraction(value, bigEndian);
    if (fraction.Denominator == 0) throw ExifDataError{};
    return static_cast<double>(fraction.Numerator) / fraction.Denominator;
  }
  if (format == 11) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(FoldWide(value, 4, bigEndian)));
  }
  if (format == 12) return std::bit_cast<double>(FoldWide(value, 8, bigEndian));
  return 0.0;
}

std::string RenderValue(std::string_view value, std::uint16_t format, std::string_view values,
                        bool bigEndian) {
  const std::size_t size = static_cast<std::size_t>(FormatSize(format));
  // The loop bound divides by the size. That division also drops an incomplete last component: 7
  // bytes at size 2 give three components.
  if (size == 0) throw ExifDataError{};
  std::string text;
  for (std::size_t k = 0; k < value.size() / size; ++k) {
    const std::string_view component = value.substr(k * size, size);
    if (!text.empty()) text += ExifDataSep;
    std::string number;
    if (IsIntegerFormat(format)) {
      number = std::to_string(FoldBytes(component, bigEndian));
    } else if (IsRationalFormat(format)) {
      const Fraction fraction = ReadFraction(component, bigEndian);
      number = FormatText("%d/%d", fraction.Numerator, fraction.Denominator);
    } else {
      text += format == 11 || format == 12 ? "-9999.99" : "?";
      continue;
    }
    // With a value list the number follows its name in brackets: 2 against "1:SQ,2:HQ,3:SHQ" gives
    // "HQ (2)". A number the list lacks has an empty name, so 7 gives " (7)".
    text += values.empty() ? number : DescribeValue(values, number) + " (" + number + ")";
  }
  return text;
}

// Searches for separator, key and colon together in a list given a separator at both ends. The
// leading one stops key 1 from matching inside "11:Weak"; the trailing one marks where the last
// item ends. The first of duplicate keys wins, and an absent key gives an empty string.
std::string DescribeValue(std::string_view values, std::string_view key) {
  // Appended rather than added up: GCC 12 at -O3 warns wrongly of overlapping copies in
  // a chain of string additions.
  std::string search(ExifDecodeSep);
  search.append(TrimControls(key)).append(":");
  std::string list(ExifDecodeSep);
  list.append(values).append(ExifDecodeSep);
  const std::size_t found = list.find(search);
  if (found == std::string::npos) return {};
  const std::size_t start = found + search.size();
  return list.substr(start, list.find(ExifDecodeSep, start) - start);
}

std::string MakePrintable(std::string_view text) {
  std::string printable(text.substr(0, kPrintableLength));
  for (char& byte : printable) {
    if (static_cast<std::uint8_t>(byte) < 0x20) byte = '.';
  }
  return printable;
}

// Text that is not two integers around a slash, or has a zero denominator, gives 0.0: "28/10" is
// 2.8 but "28" is 0.0. ValueToNumber throws on a zero denominator instead.
double CvtIrrational(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return 0.0;
  std::int32_t numerator = 0;
  std::int32_t denominator = 0;
  if (!ParseInteger(text.substr(0, slash), numerator) ||
      !ParseInteger(text.substr(slash + 1), denominator) || denominator == 0) {
    return 0.0;
  }
  return static_cast<double>(numerator) / denominator;
}

// For a count of at least one the result has exactly that many elements, so callers index it
// unchecked. The last element takes the remaining text, and elements left without a piece are 0.0:
// 5/1 and 6/1 with a count of 3 give 5, 0, 6.
std::vector<double> SplitFractions(std::string_view text, int count) {
  std::vector<double> fractions;
  for (int i = 0; i + 1 < count; ++i) {
    const std::size_t separator = text.find(ExifDataSep);
    const bool found = separator != std::string_view::npos;
    fractions.push_back(CvtIrrational(found ? text.substr(0, separator) : std::string_view()));
    text = text.substr(found ? separator + 1 : 0).substr(0, kSplitRestLength);
  }
  fractions.push_back(CvtIrrational(text));
  return fractions;
}

std::string CvtTime(const std::string& text) {
  const std::vector<double> time = SplitFractions(text, 3);
  return FormatText("%0.0f:%0.0f:%0.0f", time[0], time[1], time[2]);
}

std::string GpsPosn(const std::string& text) {
  const std::vector<double> position = SplitFractions(text, 3);
  double minutes = position[1];
  double seconds = position[2];
  // With zero seconds, a fraction in the minutes is moved there: 3050/100 minutes is 30.5 and
  // becomes 30 minutes 30 seconds. The seconds must be computed before the minutes are cut, as the
  // cut loses the fraction.
  if (seconds == 0.0) {
    seconds = (minutes - std::trunc(minutes)) * 60;
    minutes = std::trunc(minutes);
  }
  return FormatText("%0.0f Degrees %0.0f Minutes %0.0f Seconds", position[0], minutes, seconds);
}

// A first vsnprintf pass measures, a second prints into a string of that size. The first uses up
// its argument list, hence the copy. A formatting error yields an empty string.
std::string FormatText(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

DirectoryEntry ReadDirectoryEntry(const ByteReader& data, std::int64_t entry,
                                  std::int64_t valueOrigin) {
  data.Require(entry, 12);
  DirectoryEntry result;
  result.Tag = data.U16(entry);
  result.Format = data.U16(entry + 2);
  result.Components = data.S32(entry + 4);
  // Multiplied as unsigned because a component count from the data can overflow, which is
  // undefined for signed integers.
  result.Size = static_cast<std::int32_t>(static_cast<std::uint32_t>(FormatSize(result.Format)) *
                                          static_cast<std::uint32_t>(result.Components));
  // The record's last four bytes hold the value itself if it fits, else an offset counted from
  // valueOrigin. Two 2-byte components stay at entry + 8; an 8-byte rational is reached through
  // the offset.
  result.ValueIndex = result.Size > 4 ? valueOrigin + data.S32(entry + 8) : entry + 8;
  result.Value = data.Substring(result.ValueIndex, result.Size);
  result.BigEndian = data.BigEndian();
  return result;
}

std::string_view TextBytes(const DirectoryEntry& entry) {
  std::string_view text = entry.Value;
  // A value cut short by the end of the data has lost its closing byte: it keeps all it has.
  const bool whole = entry.Size > 0 && text.size() == static_cast<std::size_t>(entry.Size);
  if (whole && text.back() == '\0') text.remove_suffix(1);
  return text;
}

std::string EntryText(const DirectoryEntry& entry, const TagTableRow* row, bool convert) {
  const TagConversion routine = convert && row != nullptr ? row->Convert : nullptr;
  std::string text;
  if (entry.Format == 2 || entry.Format == 7) {
    std::string_view bytes = entry.Format == 2 ? TextBytes(entry) : entry.Value;
    // MakePrintable keeps 50 bytes including the opening quote, so this cut changes no output and
    // spares copying a long value. A routine gets the full text with its quotes, and its result
    // bypasses MakePrintable.
    if (routine == nullptr) bytes = bytes.substr(0, kPrintableLength);
    text.append("\"").append(bytes).append("\"");
  } else {
    const std::string_view shown = entry.Value.substr(
        0, kRenderedComponents * static_cast<std::size_t>(FormatSize(entry.Format)));
    text = RenderValue(shown, entry.Format, row != nullptr ? row->Values : std::string_view(),
                       entry.BigEndian);
  }
  return routine != nullptr ? routine(text) : MakePrintable(text);
}

std::string UserCommentText(const DirectoryEntry& entry) {
  constexpr std::size_t kCodeBytes = 8;
  constexpr std::string_view kUnicode{"UNICODE\0", kCodeBytes};
  constexpr std::string_view kKnownCodes[] = {
      {"ASCII\0\0\0", kCodeBytes}, {"JIS\0\0\0\0\0", kCodeBytes}, {"\0\0\0\0\0\0\0\0", kCodeBytes}};
  const std::string_view code = entry.Value.substr(0, kCodeBytes);
  // Skipping code.size() rather than eight keeps substr in range for a shorter value, which
  // matches no code and is kept whole.
  std::string_view body = entry.Value.substr(code.size());
  std::string text;
  if (code == kUnicode) {
    if (body.size() % 2 != 0 && body.back() == '\0') body.remove_suffix(1);
    text = Utf16AsUtf8(body, entry.BigEndian);
  } else if (std::ranges::find(kKnownCodes, code) != std::end(kKnownCodes)) {
    text = body;
  } else {
    text = entry.Value;  // a comment written without the header
  }
  // The explicit length lets the set contain a NUL. If the text is all padding, npos + 1 wraps to
  // 0 and everything is erased.
  text.erase(text.find_last_not_of(std::string_view(" \0", 2)) + 1);
  return text;
}

double EntryNumber(const DirectoryEntry& entry) {
  return ValueToNumber(entry.Value, entry.Format, entry.BigEndian);
}

std::string ListingLine(std::string_view name, const std::string& text) {
  std::string line = "\r\n";
  return line.append(name).append(" = ").append(text);
}

}  // namespace framara
