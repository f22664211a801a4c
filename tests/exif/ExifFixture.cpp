/*
 * Builds Exif pictures in memory, from single directory entries up to whole camera files. A Writer
 * turns values into entries in its byte order, and Layout later gives them their places; only then
 * are offsets known, so sub-directories and maker notes stay unresolved until that point. Tiff
 * adds the header, and ExifSegment and Jpeg wrap the block. Entries must be made by a Writer of
 * the same byte order as the one that lays them out, since their value bytes are copied as they
 * are.
 */
#include "ExifFixture.h"

namespace framara::fixture {

namespace {

constexpr std::uint16_t kAsciiFormat = 2;
constexpr std::uint16_t kShortFormat = 3;
constexpr std::uint16_t kLongFormat = 4;
constexpr std::uint16_t kUndefinedFormat = 7;

// The count is taken as given and not compared with the value's length, which lets tests build
// entries that contradict themselves.
Entry PlainEntry(std::uint16_t tag, std::uint16_t format, std::uint32_t count, std::string value) {
  Entry entry;
  entry.Tag = tag;
  entry.Format = format;
  entry.Count = count;
  entry.Value = std::move(value);
  return entry;
}

// Overwrites a placeholder with a field of equal length, so nothing behind it moves and offsets
// already handed out stay right.
void Patch(std::string& bytes, std::size_t at, const std::string& field) {
  bytes.replace(at, field.size(), field);
}

}  // namespace

// 0x0112 becomes 01 12 in big-endian order and 12 01 in little-endian order.
std::string Writer::U16(std::uint16_t value) const {
  const char high = static_cast<char>(value >> 8);
  const char low = static_cast<char>(value & 0xFF);
  return order_ == ByteOrder::Big ? std::string{high, low} : std::string{low, high};
}

std::string Writer::U32(std::uint32_t value) const {
  const std::string high = U16(static_cast<std::uint16_t>(value >> 16));
  const std::string low = U16(static_cast<std::uint16_t>(value & 0xFFFF));
  return order_ == ByteOrder::Big ? high + low : low + high;
}

// The terminating zero is part of the count: "CASIO" is stored with count 6.
Entry Writer::Ascii(std::uint16_t tag, std::string_view text) const {
  return Bytes(tag, kAsciiFormat, std::string(text) + '\0');
}

// The count is the number of bytes even when the format's components are wider, so a caller using
// such a format claims more bytes than it supplies.
Entry Writer::Bytes(std::uint16_t tag, std::uint16_t format, std::string_view bytes) const {
  return PlainEntry(tag, format, static_cast<std::uint32_t>(bytes.size()), std::string(bytes));
}

Entry Writer::Short(std::uint16_t tag, std::vector<std::uint16_t> values) const {
  std::string bytes;
  for (const std::uint16_t value : values) bytes += U16(value);
  return PlainEntry(tag, kShortFormat, static_cast<std::uint32_t>(values.size()), bytes);
}

Entry Writer::Long(std::uint16_t tag, std::uint32_t value) const {
  return PlainEntry(tag, kLongFormat, 1, U32(value));
}

// The casts keep the bit pattern of negative numbers, so -1 is written as FFFFFFFF. The count is
// the number of pairs, each taking eight bytes.
Entry Writer::Rational(std::uint16_t tag, std::vector<std::pair<std::int32_t, std::int32_t>> values,
                       std::uint16_t format) const {
  std::string bytes;
  for (const auto& [numerator, denominator] : values) {
    bytes +=
        U32(static_cast<std::uint32_t>(numerator)) + U32(static_cast<std::uint32_t>(denominator));
  }
  return PlainEntry(tag, format, static_cast<std::uint32_t>(values.size()), bytes);
}

// The last argument goes into the entry's four-byte field unchanged, whether the format and count
// make a reader take it as a value or as an offset.
Entry Writer::Raw(std::uint16_t tag, std::uint16_t format, std::uint32_t count,
                  std::uint32_t field) const {
  Entry entry = PlainEntry(tag, format, count, U32(field));
  entry.RawField = true;
  return entry;
}

// The value stays empty because the directory's offset is known only in Layout. Copies of the
// entry share one directory.
Entry Writer::Pointer(std::uint16_t tag, Directory directory) const {
  Entry entry = PlainEntry(tag, kLongFormat, 1, {});
  entry.SubDirectory = std::make_shared<Directory>(std::move(directory));
  return entry;
}

// Returns the directory as it must stand at the given offset: entry count, 12-byte entries, offset
// of the next directory, then the values that do not fit in their entries. Those offsets are
// written as zeros first and patched once each value has its place.
std::string Writer::Layout(const Directory& directory, std::uint32_t offset) const {
  std::string bytes = U16(static_cast<std::uint16_t>(directory.Entries.size()));
  for (const Entry& entry : directory.Entries) {
    bytes += U16(entry.Tag) + U16(entry.Format) + U32(entry.Count) + std::string(4, '\0');
  }
  const std::size_t nextField = bytes.size();
  bytes += std::string(4, '\0');
  const auto append = [&](const std::string& tail) {
    // TIFF wants values to start at even offsets; the padding gives that as long as the directory
    // itself starts at one.
    if (bytes.size() % 2 != 0) bytes += '\0';
    const auto at = static_cast<std::uint32_t>(offset + bytes.size());
    bytes += tail;
    return at;
  };
  for (std::size_t i = 0; i < directory.Entries.size(); ++i) {
    const Entry& entry = directory.Entries[i];
    // Skips the 2-byte count, the earlier entries, and this entry's tag, format and count. For the
    // second entry that is 2 + 12 + 8 = 22.
    const std::size_t field = 2 + 12 * i + 8;
    if (entry.SubDirectory) {
      // The place has to be fixed before the nested call, because the offsets inside the
      // sub-directory are computed from it.
      if (bytes.size() % 2 != 0) bytes += '\0';
      const auto at = static_cast<std::uint32_t>(offset + bytes.size());
      bytes += Layout(*entry.SubDirectory, at);
      Patch(bytes, field, U32(at));
    } else if (entry.PlacedValue) {
      // This value depends on its own offset, so it is built only now. Its length is unknown until
      // then, which is why the count, four bytes before the value field, is patched as well.
      if (bytes.size() % 2 != 0) bytes += '\0';
      const auto at = static_cast<std::uint32_t>(offset + bytes.size());
      const std::string value = entry.PlacedValue(at);
      bytes += value;
      Patch(bytes, field - 4, U32(static_cast<std::uint32_t>(value.size())));
      Patch(bytes, field, U32(at));
    } else if (entry.RawField || entry.Value.size() <= 4) {
      // Up to four bytes stand in the entry itself, left-aligned: the big-endian short 3 gives 00
      // 03 00 00.
      Patch(bytes, field, entry.Value + std::string(4 - entry.Value.size(), '\0'));
    } else {
      Patch(bytes, field, U32(append(entry.Value)));
    }
  }
  // Without a next directory the field keeps its zeros, which end the chain.
  if (directory.Next) {
    if (bytes.size() % 2 != 0) bytes += '\0';
    const auto at = static_cast<std::uint32_t>(offset + bytes.size());
    bytes += Layout(*directory.Next, at);
    Patch(bytes, nextField, U32(at));
  }
  return bytes;
}

// The header is eight bytes long, so the first directory starts at offset 8; Layout must be given
// the same number as the header.
std::string Writer::Tiff(const Directory& first) const {
  return (order_ == ByteOrder::Big ? "MM" : "II") + U16(42) + U32(8) + Layout(first, 8);
}

// The note's directory follows its header, and its offsets count either from the note's first byte
// or from the start of the TIFF block. With a 12-byte header and the note at offset 200, Layout is
// given 12 or 212. The lambda holds copies, as it runs only when the enclosing directory is laid
// out.
Entry MakerNote(const MakerNoteLayout& layout, Directory directory) {
  Entry entry = PlainEntry(0x927C, kUndefinedFormat, 0, {});
  entry.PlacedValue = [layout, directory = std::move(directory)](std::uint32_t offset) {
    const Writer writer(layout.Order);
    const auto directoryOffset = static_cast<std::uint32_t>(layout.Header.size());
    return layout.Header + writer.Layout(directory, layout.OffsetsFromNote
                                                        ? directoryOffset
                                                        : offset + directoryOffset);
  };
  return entry;
}

// The length counts its own two bytes but not the marker, and is big-endian whatever order the
// Exif data uses. A payload may have at most 65533 bytes.
std::string Segment(std::uint8_t marker, std::string_view payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         std::string(payload);
}

std::string ExifSegment(std::string_view tiff) {
  return Segment(0xE1, std::string("Exif\0\0", 6) + std::string(tiff));
}

// A scan header, 64 filler bytes and the end marker follow the segments. That lets a reader walk
// the file's structure, though there is no picture to decode.
std::string Jpeg(const std::vector<std::string>& segments) {
  std::string bytes = "\xFF\xD8";
  for (const std::string& segment : segments) bytes += segment;
  return bytes + Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) +
         std::string(64, '\x55') + "\xFF\xD9";
}

// The zeros go behind the block, so its offsets stay valid; a longer block is kept whole.
std::string TiffFile(std::string tiff) {
  if (tiff.size() < 4096) tiff.resize(4096, '\0');
  return tiff;
}

std::string MakeOf(Maker maker) {
  switch (maker) {
    case Maker::Nikon1:
    case Maker::Nikon2:
      return "NIKON";
    case Maker::Olympus:
      return "OLYMPUS OPTICAL CO.,LTD";
    case Maker::Casio:
      return "CASIO";
    case Maker::Fuji:
      return "FUJIFILM";
    case Maker::Canon:
      return "Canon";
    case Maker::Seiko:
      return "SEIKO EPSON CORP.";
    case Maker::Sanyo:
      return "SANYO Electric Co.,Ltd.";
  }
  return {};
}

std::string ModelOf(Maker maker) {
  switch (maker) {
    case Maker::Nikon1:
      return "E950";
    case Maker::Nikon2:
      return "E5000";
    case Maker::Olympus:
      return "C3030Z";
    case Maker::Casio:
      return "QV-3000EX";
    case Maker::Fuji:
      return "FinePix4900";
    case Maker::Canon:
      return "Canon PowerShot S10";
    case Maker::Seiko:
      return "PhotoPC 3000Z";
    case Maker::Sanyo:
      return "SR6";
  }
  return {};
}

namespace {

// A few entries of the maker's own table, a row it skips and a tag it lacks.
Entry MakerNoteOf(Maker maker, ByteOrder exifOrder) {
  // These two bytes bypass the Writer and are the same in both byte orders. With a 6-byte name
  // they make an 8-byte header.
  const std::string tiffLike = std::string("\x01\x00", 2);
  switch (maker) {
    case Maker::Nikon1: {
      const Writer w(exifOrder);
      return MakerNote({std::string("Nikon\0", 6) + tiffLike, exifOrder},
                       {{w.Short(0x0003, {5}), w.Short(0x0009, {1}), w.Short(0x0123, {7})}});
    }
    case Maker::Nikon2: {
      const Writer w(exifOrder);
      return MakerNote({"", exifOrder},
                       {{w.Short(0x0002, {0, 100}),
                         w.Rational(0x0084, {{180, 10}, {700, 10}, {35, 10}, {45, 10}}),
                         w.Short(0x0010, {1}), w.Short(0x0123, {7})}});
    }
    case Maker::Olympus: {
      const Writer w(exifOrder);
      return MakerNote({std::string("OLYMP\0", 6) + tiffLike, exifOrder},
                       {{w.Short(0x0201, {2}), w.Short(0x0203, {1}), w.Ascii(0x0209, "OLYMPUS-ID"),
                         w.Short(0x0123, {7})}});
    }
    case Maker::Casio: {
      const Writer w(exifOrder);
      return MakerNote({"", exifOrder}, {{w.Short(0x0002, {3}), w.Long(0x000A, 65537),
                                          w.Short(0x0008, {1}), w.Short(0x0123, {7})}});
    }
    case Maker::Fuji: {
      // This note is little-endian even inside a big-endian file, so its entries need a Writer of
      // their own. The header ends with the directory's offset, 12, which is also the header's
      // length, and offsets count from the note.
      const Writer w(ByteOrder::Little);
      return MakerNote({std::string("FUJIFILM\x0C\0\0\0", 12), ByteOrder::Little, true},
                       {{w.Bytes(0x0000, kUndefinedFormat, "0130"), w.Ascii(0x1000, "NORMAL  "),
                         w.Short(0x1001, {3}), w.Short(0x1032, {1}), w.Short(0x0123, {7})}});
    }
    case Maker::Canon: {
      const Writer w(exifOrder);
      return MakerNote({"", exifOrder},
                       {{w.Short(0x0001, {0, 2, 0, 4, 1, 0}), w.Ascii(0x0006, "IMG:PowerShot JPEG"),
                         w.Short(0x0000, {0}), w.Short(0x0123, {7})}});
    }
    case Maker::Seiko: {
      const Writer w(exifOrder);
      return MakerNote({std::string("SEIKO\0", 6) + tiffLike, exifOrder},
                       {{w.Short(0x0201, {2}), w.Short(0x0F00, {1}), w.Short(0x0123, {7})}});
    }
    case Maker::Sanyo: {
      const Writer w(exifOrder);
      return MakerNote({std::string("SANYO\0", 6) + tiffLike, exifOrder},
                       {{w.Short(0x0202, {1}), w.Short(0x0203, {1}), w.Short(0x0123, {7})}});
    }
  }
  return {};
}

}  // namespace

// The writer's order is passed on to the maker note. Width and height come after the note, so they
// are found only by a reader that goes on past it.
Directory CameraDirectory(const Writer& writer, Maker maker) {
  Directory exif{{writer.Rational(0x829A, {{1, 125}}), writer.Rational(0x829D, {{56, 10}}),
                  writer.Ascii(0x9003, "2003:05:17 14:21:09"), MakerNoteOf(maker, writer.Order()),
                  writer.Short(0xA002, {640}), writer.Short(0xA003, {480})}};
  return {{writer.Ascii(0x010F, MakeOf(maker)), writer.Ascii(0x0110, ModelOf(maker)),
           writer.Short(0x0112, {1}), writer.Ascii(0x0132, "2003:05:17 14:21:00"),
           writer.Pointer(0x8769, std::move(exif))}};
}

std::vector<CameraFile> CameraFiles() {
  const std::vector<std::pair<Maker, std::string>> makers = {
      {Maker::Nikon1, "nikon1"}, {Maker::Nikon2, "nikon2"}, {Maker::Olympus, "olympus"},
      {Maker::Casio, "casio"},   {Maker::Fuji, "fuji"},     {Maker::Canon, "canon"},
      {Maker::Seiko, "seiko"},   {Maker::Sanyo, "sanyo"}};
  std::vector<CameraFile> files;
  // Eight makers in two byte orders and two containers give 32 files, with JPEG and TIFF
  // alternating and both holding the same TIFF block.
  for (const auto& [maker, name] : makers) {
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
      const Writer writer(order);
      const std::string tiff = writer.Tiff(CameraDirectory(writer, maker));
      const std::string suffix = order == ByteOrder::Big ? "-mm" : "-ii";
      // The JFIF segment comes first, so a reader has to step over it to reach the Exif data.
      files.push_back({name + suffix + ".jpg",
                       Jpeg({Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)),
                             ExifSegment(tiff)})});
      files.push_back({name + suffix + ".tif", TiffFile(tiff)});
    }
  }
  return files;
}

}  // namespace framara::fixture
