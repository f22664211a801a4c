/*
 * Reads a small set of camera fields out of an Exif payload and builds a fresh payload from such a
 * set. CameraFieldsOf leaves a text or rational field unset when its tag is missing, and the
 * builder adds no entry for an unset field. Building has two stages: DirectoryBuilder first
 * collects entries with their values already in the target byte order, then Write lays them out,
 * because the offsets depend on how many entries each directory ended up with.
 */
#include "exif/ExifWriter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/ByteOrder.h"

namespace framara {

namespace {

// clang-format off
enum Tag : std::uint16_t {
  kMake             = 0x010F,
  kModel            = 0x0110,
  kOrientation      = 0x0112,
  kArtist           = 0x013B,
  kCopyright        = 0x8298,
  kExifOffset       = 0x8769,
  kExposureTime     = 0x829A,
  kFNumber          = 0x829D,
  kIso              = 0x8827,
  kExifVersion      = 0x9000,
  kDateTimeOriginal = 0x9003,
  kFocalLength      = 0x920A,
  kPixelXDimension  = 0xA002,
  kPixelYDimension  = 0xA003,
  kLensModel        = 0xA434,
};
// clang-format on

constexpr std::size_t kEntryBytes = 12;
constexpr std::size_t kTiffHeaderBytes = 8;

// One entry to be written: its value bytes already in the block's byte order.
struct OutputEntry {
  std::uint16_t Tag;
  std::uint16_t Format;
  std::uint32_t Count;
  std::string Value;
};

// The entries of one directory, added in ascending tag order as directories must hold them.
class DirectoryBuilder {
 public:
  // Keeps a reference to the ByteWriter, which must therefore outlive the builder.
  explicit DirectoryBuilder(const ByteWriter& order) : order_(order) {}

  // Bytes of a directory of that many entries: the count, the entries, the next offset.
  static std::size_t BytesFor(std::size_t entries) { return 2 + kEntryBytes * entries + 4; }
  std::size_t Entries() const { return entries_.size(); }

  // Text ends at its first NUL; without one, find gives npos and substr takes the whole string.
  // TwoPartText leaves the handling of NULs to TwoTextParts instead.
  void Text(std::uint16_t tag, const std::optional<std::string>& text) {
    if (text) Ascii(tag, text->substr(0, text->find('\0')));
  }
  void TwoPartText(std::uint16_t tag, const std::optional<std::string>& text) {
    if (text) Ascii(tag, std::string(TwoTextParts(*text)));
  }
  void Short(std::uint16_t tag, std::optional<std::uint16_t> value) {
    if (value) Add(tag, kExifShort, 1, order_.U16(*value));
  }
  void Long(std::uint16_t tag, std::uint32_t value) { Add(tag, kExifLong, 1, order_.U32(value)); }
  void Rational(std::uint16_t tag, const std::optional<ExifRational>& value) {
    if (value)
      Add(tag, kExifRational, 1, order_.U32(value->Numerator) + order_.U32(value->Denominator));
  }
  void Undefined(std::uint16_t tag, std::string_view bytes) {
    Add(tag, kExifUndefined, bytes.size(), std::string(bytes));
  }

  // Appends the directory to `tiff`, with no next directory, and the values longer than four
  // bytes to `values`, each at an even TIFF offset; `values` starts at TIFF offset
  // `valuesOffset`.
  void Write(std::string& tiff, std::string& values, std::size_t valuesOffset) const {
    tiff += order_.U16(static_cast<std::uint16_t>(entries_.size()));
    for (const OutputEntry& entry : entries_) {
      tiff += order_.U16(entry.Tag) + order_.U16(entry.Format) + order_.U32(entry.Count);
      // Short values sit at the start of the four-byte field and are padded behind in either byte
      // order: a big-endian short of 1 becomes 00 01 00 00.
      if (entry.Value.size() <= 4) {
        tiff += entry.Value + std::string(4 - entry.Value.size(), '\0');
        continue;
      }
      // The padding goes in before the offset is taken, so the offset names the value's first
      // byte. `values` may already hold the other directory's data, which its size accounts for.
      if ((valuesOffset + values.size()) % 2 != 0) values.push_back('\0');
      tiff += order_.U32(static_cast<std::uint32_t>(valuesOffset + values.size()));
      values += entry.Value;
    }
    tiff += order_.U32(0);
  }

 private:
  // The length limit does not include the closing NUL, but the entry's count does. Empty text adds
  // no entry, so a field that is set can still be missing from Entries().
  void Ascii(std::uint16_t tag, std::string value) {
    value.resize(std::min(value.size(), kMaxExifTextBytes));
    if (value.empty()) return;
    value.push_back('\0');
    // The value is copied, not moved: argument order is unspecified, and a move could empty it
    // before size() is read.
    Add(tag, kExifAscii, value.size(), value);
  }

  void Add(std::uint16_t tag, std::uint16_t format, std::size_t count, std::string value) {
    entries_.push_back({tag, format, static_cast<std::uint32_t>(count), std::move(value)});
  }

  const ByteWriter& order_;
  std::vector<OutputEntry> entries_;
};

}  // namespace

CameraFields CameraFieldsOf(std::string_view payload) {
  CameraFields camera;
  const std::optional<ExifPayloadReader> reader = ExifPayloadReader::Open(payload);
  if (!reader) return camera;
  const auto text = [&](const std::vector<ExifEntry>& directory, std::uint16_t tag) {
    const std::optional<ExifEntry> entry = FindEntry(directory, tag);
    return entry ? reader->Text(*entry) : std::nullopt;
  };
  const auto rational = [&](const std::vector<ExifEntry>& directory, std::uint16_t tag) {
    const std::optional<ExifEntry> entry = FindEntry(directory, tag);
    return entry ? reader->Rational(*entry) : std::nullopt;
  };
  const std::vector<ExifEntry> first = reader->Directory(reader->FirstDirectory());
  camera.Make = text(first, kMake);
  camera.Model = text(first, kModel);
  camera.Artist = text(first, kArtist);
  if (const std::optional<ExifEntry> copyright = FindEntry(first, kCopyright)) {
    camera.Copyright = reader->TwoPartText(*copyright);
  }
  camera.Orientation = static_cast<std::uint16_t>(ExifOrientationOf(payload));
  const std::optional<std::uint32_t> exifOffset = reader->UnsignedOf(first, kExifOffset);
  // Without the sub-directory only the fields taken from the first directory are filled.
  if (!exifOffset) return camera;
  const std::vector<ExifEntry> exif = reader->Directory(*exifOffset);
  camera.DateTimeOriginal = text(exif, kDateTimeOriginal);
  camera.ExposureTime = rational(exif, kExposureTime);
  camera.FNumber = rational(exif, kFNumber);
  camera.FocalLength = rational(exif, kFocalLength);
  camera.LensModel = text(exif, kLensModel);
  // A sensitivity beyond the 16 bits of the tag is stored as the largest value it holds.
  if (const std::optional<std::uint32_t> iso = reader->UnsignedOf(exif, kIso)) {
    camera.Iso = static_cast<std::uint16_t>(std::min<std::uint32_t>(*iso, 0xFFFF));
  }
  return camera;
}

std::string BuildExifPayload(const CameraFields& camera, std::uint32_t width, std::uint32_t height,
                             bool bigEndian) {
  const ByteWriter order(BigEndianIf(bigEndian));
  // Entries in ascending tag order, as directories must hold them.
  DirectoryBuilder first(order);
  first.Text(kMake, camera.Make);
  first.Text(kModel, camera.Model);
  first.Short(kOrientation, camera.Orientation);
  first.Text(kArtist, camera.Artist);
  first.TwoPartText(kCopyright, camera.Copyright);
  DirectoryBuilder exif(order);
  exif.Rational(kExposureTime, camera.ExposureTime);
  exif.Rational(kFNumber, camera.FNumber);
  exif.Short(kIso, camera.Iso);
  exif.Undefined(kExifVersion, "0232");
  exif.Text(kDateTimeOriginal, camera.DateTimeOriginal);
  exif.Rational(kFocalLength, camera.FocalLength);
  exif.Long(kPixelXDimension, width);
  exif.Long(kPixelYDimension, height);
  exif.Text(kLensModel, camera.LensModel);

  // Layout: the TIFF header, IFD0, the Exif sub-directory, then the long values of both.
  const std::size_t exifOffset = kTiffHeaderBytes + DirectoryBuilder::BytesFor(first.Entries() + 1);
  // This tag is higher than those already added, so appending it last keeps the ascending order.
  first.Long(kExifOffset, static_cast<std::uint32_t>(exifOffset));
  const std::size_t valuesOffset = exifOffset + DirectoryBuilder::BytesFor(exif.Entries());

  std::string tiff =
      std::string(bigEndian ? "MM" : "II") + order.U16(42) + order.U32(kTiffHeaderBytes);
  std::string values;
  // Must run before exif.Write: the first directory has to fill `tiff` exactly up to exifOffset.
  // Entries added after the offsets were computed would shift what they point to.
  first.Write(tiff, values, valuesOffset);
  exif.Write(tiff, values, valuesOffset);
  // Offsets count from the byte order mark, so the payload header is put in front without being
  // included in them.
  return std::string(kExifPayloadHeader) + tiff + values;
}

}  // namespace framara
