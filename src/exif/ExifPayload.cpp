/*
 * Reads single values out of an Exif payload without decoding the whole of it. Open checks the
 * header, Directory lists the entries at an offset and settles where each value lies, and the
 * typed getters read through that ValueIndex. Offsets in the data count from the byte order mark,
 * whereas ValueIndex counts from the start of the payload. Malformed data gives no value or an
 * empty list instead of an error.
 */
#include "exif/ExifPayload.h"

#include <algorithm>

#include "exif/ExifValues.h"

namespace framara {

namespace {

constexpr std::int64_t kTiffStart = static_cast<std::int64_t>(kExifPayloadHeader.size());
constexpr std::int64_t kEntryBytes = 12;
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kOrientationTag = 0x0112;

}  // namespace

std::optional<ExifPayloadReader> ExifPayloadReader::Open(std::string_view payload) {
  if (!payload.starts_with(kExifPayloadHeader)) return std::nullopt;
  const std::string_view order = payload.substr(kTiffStart, 2);
  if (order != "II" && order != "MM") return std::nullopt;
  const ByteReader bytes(payload, BigEndianIf(order == "MM"));
  if (!bytes.Holds(kTiffStart, 8) || bytes.U16(kTiffStart + 2) != kTiffMagic) return std::nullopt;
  const auto first = static_cast<std::uint32_t>(bytes.S32(kTiffStart + 4));
  return ExifPayloadReader(payload, order == "MM", first);
}

std::vector<ExifEntry> ExifPayloadReader::Directory(std::uint32_t tiffOffset) const {
  const std::int64_t start = kTiffStart + tiffOffset;
  if (!bytes_.Holds(start, 2)) return {};
  const std::uint16_t count = bytes_.U16(start);
  // The whole table must fit, or no entry is listed: a count of 3 needs 36 bytes after the count.
  if (!bytes_.Holds(start + 2, kEntryBytes * count)) return {};
  std::vector<ExifEntry> entries;
  entries.reserve(count);
  for (std::int64_t at = start + 2; at < start + 2 + kEntryBytes * count; at += kEntryBytes) {
    ExifEntry entry{bytes_.U16(at), bytes_.U16(at + 2),
                    static_cast<std::uint32_t>(bytes_.S32(at + 4)), std::nullopt};
    // An unknown format gets unit 0, so its entry stays listed but without a ValueIndex.
    const std::int64_t unit =
        entry.Format < BytesPerFormat.size() ? BytesPerFormat[entry.Format] : 0;
    const std::int64_t size = unit * entry.Count;
    // A value of up to 4 bytes stands in the entry itself, at its byte 8: two 2-byte shorts do,
    // while an 8-byte rational has its offset there.
    const std::int64_t index =
        size <= 4 ? at + 8 : kTiffStart + static_cast<std::uint32_t>(bytes_.S32(at + 8));
    // Set only when the whole value lies inside the payload, so the getters can read it unchecked
    // once Count is not 0.
    if (unit > 0 && bytes_.Holds(index, size)) entry.ValueIndex = index;
    entries.push_back(entry);
  }
  return entries;
}

std::optional<std::uint32_t> ExifPayloadReader::Unsigned(const ExifEntry& entry) const {
  if (!entry.ValueIndex || entry.Count == 0) return std::nullopt;
  if (entry.Format == kExifShort) return bytes_.U16(*entry.ValueIndex);
  if (entry.Format == kExifLong) return static_cast<std::uint32_t>(bytes_.S32(*entry.ValueIndex));
  return std::nullopt;
}

// The first entry with the tag decides; a later duplicate is not tried when that one is unusable.
std::optional<std::uint32_t> ExifPayloadReader::UnsignedOf(const std::vector<ExifEntry>& directory,
                                                           std::uint16_t tag) const {
  const std::optional<ExifEntry> entry = FindEntry(directory, tag);
  return entry ? Unsigned(*entry) : std::nullopt;
}

std::optional<ExifRational> ExifPayloadReader::Rational(const ExifEntry& entry) const {
  if (!entry.ValueIndex || entry.Count == 0 || entry.Format != kExifRational) return std::nullopt;
  const ExifRational value{static_cast<std::uint32_t>(bytes_.S32(*entry.ValueIndex)),
                           static_cast<std::uint32_t>(bytes_.S32(*entry.ValueIndex + 4))};
  if (value.Denominator == 0) return std::nullopt;
  return value;
}

std::optional<std::string> ExifPayloadReader::Text(const ExifEntry& entry) const {
  return AsciiValue(entry, [](std::string_view text) { return text.substr(0, text.find('\0')); });
}

std::optional<std::string> ExifPayloadReader::TwoPartText(const ExifEntry& entry) const {
  return AsciiValue(entry, TwoTextParts);
}

// Count may include padding, so `part` cuts the raw bytes first and a text left empty counts as
// none.
std::optional<std::string> ExifPayloadReader::AsciiValue(
    const ExifEntry& entry, std::string_view (*part)(std::string_view)) const {
  if (!entry.ValueIndex || entry.Format != kExifAscii) return std::nullopt;
  const std::string_view text = part(bytes_.Substring(*entry.ValueIndex, entry.Count));
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// Keeps the NUL between two parts: "A\0B\0C" gives "A\0B", and "A\0\0" gives "A". An empty first
// part leaves its NUL in front, so "\0B\0" gives "\0B".
std::string_view TwoTextParts(std::string_view text) {
  const std::size_t firstEnd = text.find('\0');
  if (firstEnd != std::string_view::npos) text = text.substr(0, text.find('\0', firstEnd + 1));
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

std::optional<ExifEntry> FindEntry(const std::vector<ExifEntry>& directory, std::uint16_t tag) {
  const auto found = std::find_if(directory.begin(), directory.end(),
                                  [tag](const ExifEntry& entry) { return entry.Tag == tag; });
  if (found == directory.end()) return std::nullopt;
  return *found;
}

// Gives 1 whenever the payload, the entry or its value, which must be 1 to 8, is unusable.
int ExifOrientationOf(std::string_view payload) {
  const std::optional<ExifPayloadReader> reader = ExifPayloadReader::Open(payload);
  if (!reader) return 1;
  const std::optional<std::uint32_t> value =
      reader->UnsignedOf(reader->Directory(reader->FirstDirectory()), kOrientationTag);
  return value && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : 1;
}

}  // namespace framara
