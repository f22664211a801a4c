#include "exif/ExifReader.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <streambuf>

#include "exif/ByteReader.h"
#include "exif/ExifValues.h"
#include "exif/Msdata.h"

namespace framara {

TImageInfo ImageInfo;
TExifModule ExifModule;

namespace {

// The first directory is depth 0. Well-formed data goes two levels deeper (Exif, then
// Interoperability); one more level is tolerated, anything deeper is not followed, so that
// offsets that loop back cannot recurse without end.
constexpr int kMaxSubDirectoryDepth = 3;
// Sub-directories may point at each other many times over; their entries in one scan are
// limited so that such data cannot make the listing grow without bound.
constexpr int kMaxSubDirectoryEntries = 8192;
int subDirectoryEntriesLeft = 0;

constexpr std::size_t kTiffDataLength = 2042;
constexpr std::int64_t kJpegBase = 8;
constexpr std::int64_t kTiffBase = -8;
constexpr std::int32_t kMaxSections = 20;

enum class PictureKind { None, Jpeg, Tiff };

PictureKind KindOfName(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return PictureKind::None;
  std::string extension = fileName.substr(dot);
  for (char& letter : extension) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  }
  if (extension == ".jpg" || extension == ".jpeg") return PictureKind::Jpeg;
  if (extension == ".tif" || extension == ".tiff") return PictureKind::Tiff;
  return PictureKind::None;
}

// Reads a picture's bytes in order; a byte that is not there is an error.
class ScanInput {
 public:
  explicit ScanInput(std::istream& stream) : stream_(stream) {}

  std::uint8_t Byte() {
    const int byte = stream_.get();
    if (byte == std::char_traits<char>::eof()) throw ExifDataError{};
    return static_cast<std::uint8_t>(byte);
  }
  // Up to `count` bytes: fewer when the file ends first.
  std::string Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    stream_.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(stream_.gcount()));
    return bytes;
  }
  std::string ExactBytes(std::size_t count) {
    std::string bytes = Bytes(count);
    if (bytes.size() != count) throw ExifDataError{};
    return bytes;
  }

 private:
  std::istream& stream_;
};

std::int32_t RoundedNumber(const TDirectoryEntry& entry) {
  const double rounded = std::nearbyint(ValueToNumber(entry.Value, entry.Format));
  // A count that no 32-bit field can hold is as malformed as a zero denominator.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw ExifDataError{};
  }
  return static_cast<std::int32_t>(rounded);
}

double Number(const TDirectoryEntry& entry) {
  return ValueToNumber(entry.Value, entry.Format);
}

std::string TrimmedText(const TDirectoryEntry& entry) {
  return std::string(TrimControls(TextBytes(entry)));
}

std::string Cut(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity));
}

void StoreFocalPlaneUnit(std::int32_t unit) {
  switch (unit) {
    case 1:
      ExifModule.FocalplaneUnits = 25.4;
      break;
    case 2:
      ExifModule.FocalplaneUnits = 1000.0;
      break;
    case 3:
      ExifModule.FocalplaneUnits = 10.0;
      break;
    case 4:
      ExifModule.FocalplaneUnits = 1.0;
      break;
    case 5:
      ExifModule.FocalplaneUnits = 0.001;
      break;
    default:
      break;
  }
}

void DecodeDirectoryAt(std::int64_t start, std::int64_t base, std::int64_t length,
                       std::span<const TTagTable> table, int depth);

// A fault inside a sub-directory ends only that sub-directory.
void DecodeSubDirectory(const ByteReader& data, const TDirectoryEntry& entry, std::int64_t base,
                        std::int64_t length, std::span<const TTagTable> table, int depth) {
  if (depth >= kMaxSubDirectoryDepth) return;
  try {
    DecodeDirectoryAt(base + data.S32(entry.ValueIndex), base, length, table, depth + 1);
  } catch (const ExifDataError&) {
  }
}

void StoreValue(const ByteReader& data, const TDirectoryEntry& entry, std::int64_t base,
                std::int64_t length, int depth) {
  TImageInfo& info = ImageInfo;
  switch (entry.Tag) {
    case 0x010F:
      info.Make = Cut(TextBytes(entry), kMakeCapacity);
      break;
    case 0x0110:
      info.Model = Cut(TextBytes(entry), kModelCapacity);
      break;
    case 0x0132:
    case 0x9003:
      info.DateTime = Cut(TrimmedText(entry), kDateTimeCapacity);
      break;
    case 0x829A:
      info.ExposureTime = Number(entry);
      break;
    case 0x829D:
      info.FNumber = Number(entry);
      break;
    case 0x9201:
      if (info.ExposureTime == -1.0) info.ExposureTime = 1.0 / std::pow(2.0, Number(entry));
      break;
    case 0x9202:
    case 0x9205:
      if (info.FNumber == 0.0) info.FNumber = std::pow(2.0, Number(entry) / 2);
      break;
    case 0x9206:
      info.SubjectDistance = Number(entry);
      break;
    case 0x9209:
      info.Flash = RoundedNumber(entry);
      break;
    case 0x920A:
      info.FocalLength = Number(entry);
      break;
    case 0x927C:
      info.MakerNote = std::string(entry.Value);
      ExifModule.MakerOffset = entry.ValueIndex;
      break;
    case 0x9286:
      info.UserComment = TrimmedText(entry);
      break;
    case 0xA002:
      info.Width = ExifModule.ExifImageWidth = RoundedNumber(entry);
      break;
    case 0xA003:
      info.Height = RoundedNumber(entry);
      break;
    case 0xA20E:
      ExifModule.FocalplaneXRes = Number(entry);
      break;
    case 0xA210:
      StoreFocalPlaneUnit(RoundedNumber(entry));
      break;
    case 0x8769:
    case 0xA005:
      DecodeSubDirectory(data, entry, base, length, ExifTagTable, depth);
      break;
    case 0x8825:
      DecodeSubDirectory(data, entry, base, length, GpsTagTable, depth);
      break;
    default:
      break;
  }
}

void DecodeDirectoryAt(std::int64_t start, std::int64_t base, std::int64_t length,
                       std::span<const TTagTable> table, int depth) {
  const ByteReader data(ExifModule.LastExifRefd, ExifModule.MotorolaOrder);
  const std::int64_t count = data.U16(start);
  if (start + 2 + 12 * count > base + length) ImageInfo.ErrorText = "Illegally sized directory";
  for (std::int64_t i = 0; i < count; ++i) {
    if (depth > 0 && subDirectoryEntriesLeft-- <= 0) throw ExifDataError{};
    const TDirectoryEntry entry = ReadDirectoryEntry(data, start + 2 + 12 * i, base);
    const TTagTable* row = FindTag(table, entry.Tag);
    const std::string text = EntryText(entry, row, true);
    ImageInfo.TagListing += ListingLine(row != nullptr ? row->Name : "Unknown", text);
    if (row != nullptr) StoreValue(data, entry, base, length, depth);
  }
}

void ComputeCcdWidth() {
  if (ExifModule.FocalplaneXRes != 0) {
    ImageInfo.CCDWidth =
        ExifModule.ExifImageWidth * ExifModule.FocalplaneUnits / ExifModule.FocalplaneXRes;
  }
}

void ResetFocalPlane() {
  ExifModule.FocalplaneXRes = 0;
  ExifModule.FocalplaneUnits = 0;
  ExifModule.ExifImageWidth = 0;
}

void DecodeExifSegment() {
  ImageInfo.Flash = 0;
  ResetFocalPlane();
  const tSection& section = ExifModule.Slot(ExifModule.ExifSegment);
  const ByteReader segment(section.data, true);
  if (segment.Substring(2, 5) != validHeader) {
    ImageInfo.ErrorText = "Incorrect Exif header";
    return;
  }
  const std::string_view order = segment.Substring(8, 2);
  if (order != "II" && order != "MM") {
    ImageInfo.ErrorText = "Invalid Exif alignment marker";
    return;
  }
  ExifModule.MotorolaOrder = order == "MM";
  ImageInfo.TagListing.clear();
  ExifModule.LastExifRefd = section.data;
  DecodeDirectory(16, kJpegBase, static_cast<std::int64_t>(section.size) - 6, ExifTagTable);
  ComputeCcdWidth();
}

bool WalkJpegSegments(ScanInput& input) {
  TExifModule& module = ExifModule;
  ImageInfo.ClearSections();
  if (input.Byte() != 0xFF || input.Byte() != 0xD8) return false;
  module.SectionCnt = 0;
  while (true) {
    std::uint8_t marker = input.Byte();
    while (marker == 0xFF) marker = input.Byte();
    ++module.SectionCnt;
    const std::uint8_t high = input.Byte();
    const std::uint8_t low = input.Byte();
    const std::int32_t size = high * 256 + low;
    if (size < 2) throw ExifDataError{};
    tSection& section = module.Slot(module.SectionCnt);
    section.marker = marker;
    section.size = size;
    section.data = std::string{static_cast<char>(high), static_cast<char>(low)};
    const std::string payload = input.Bytes(static_cast<std::size_t>(size - 2));
    section.data += payload;
    if (payload.size() != static_cast<std::size_t>(size - 2)) return true;
    if (marker == 0xD9 || marker == 0xDA) break;
    switch (marker) {
      case 0xE0:
        module.HeaderSegment = module.SectionCnt;
        break;
      case 0xE1:
        if (module.SectionCnt <= 2) {
          module.ExifSegment = module.SectionCnt;
          DecodeExifSegment();
        } else {
          --module.SectionCnt;
        }
        break;
      case 0xED:
        module.IPTCSegment = module.SectionCnt;
        break;
      case 0xFE:
        module.CommentSegment = module.SectionCnt;
        break;
      default:
        break;
    }
    if (module.SectionCnt >= kMaxSections) break;
  }
  return module.ExifSegment >= 0 || module.CommentSegment >= 0 || module.IPTCSegment >= 0;
}

bool ReadTiffHeader(ScanInput& input) {
  TExifModule& module = ExifModule;
  ImageInfo.ClearSections();
  const std::string order = input.ExactBytes(2);
  if (order != "II" && order != "MM") return false;
  input.ExactBytes(6);
  tSection& section = module.Slot(1);
  section.data = input.ExactBytes(kTiffDataLength);
  section.size = static_cast<std::int32_t>(kTiffDataLength);
  section.marker = 0;
  module.SectionCnt = 1;
  module.ExifSegment = 1;
  ImageInfo.TagListing.clear();
  module.LastExifRefd = section.data;
  module.MotorolaOrder = order == "MM";
  ResetFocalPlane();
  DecodeDirectory(0, kTiffBase, kTiffDataLength, ExifTagTable);
  ComputeCcdWidth();
  return true;
}

// Everything of the scan after the file information, for a file already open. Errors end the
// scan as "Illegal Exif construction".
bool ScanPicture(const std::string& fileName, std::istream& stream) {
  try {
    ImageInfo.ErrorText = kNotExifFile;
    const PictureKind kind = KindOfName(fileName);
    if (kind == PictureKind::None) return false;
    if (!stream) throw ExifDataError{};
    ScanInput input(stream);
    ExifModule.TiffFmt = kind == PictureKind::Tiff;
    ExifModule.MakerOffset = 0;
    const bool read = ExifModule.TiffFmt ? ReadTiffHeader(input) : WalkJpegSegments(input);
    if (!read) return false;
    ImageInfo.ErrorText = kNoError;
    ImageInfo.MakerNoteDecoded = ReadMSData(ImageInfo);
    ImageInfo.MakerName = gblUCMaker;
    return true;
  } catch (...) {
    ImageInfo.ErrorText = kIllegalExif;
    return false;
  }
}

// A read-only stream over bytes held elsewhere.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string_view bytes) {
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
};

std::int32_t ClampedSize(std::uintmax_t size) {
  constexpr std::uintmax_t largest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(size < largest ? size : largest);
}

// Days since 30 December 1899, with the time of day as the fraction.
double DateTimeValue(std::filesystem::file_time_type time) {
  using namespace std::chrono;
  const std::time_t seconds =
      system_clock::to_time_t(time_point_cast<system_clock::duration>(file_clock::to_sys(time)));
  std::tm local{};
  localtime_r(&seconds, &local);
  const sys_days date =
      year_month_day(year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                     day(static_cast<unsigned>(local.tm_mday)));
  const sys_days origin = year_month_day(year(1899), December, day(30));
  const double secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return static_cast<double>((date - origin).count()) + secondsOfDay / 86400.0;
}

}  // namespace

void TImageInfo::ClearSections() {
  ExifModule.ExifSegment = -1;
  ExifModule.CommentSegment = -1;
  ExifModule.IPTCSegment = -1;
  ExifModule.HeaderSegment = -1;
}

void TImageInfo::SetFileInfo(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(fileName, error);
  if (error || !std::filesystem::exists(status)) return;
  FileName = fileName;
  const auto written = std::filesystem::last_write_time(fileName, error);
  FileDate = error ? 0 : DateTimeValue(written);
  const std::uintmax_t size =
      std::filesystem::is_regular_file(status) ? std::filesystem::file_size(fileName, error) : 0;
  FileSize = error ? 0 : ClampedSize(size);
}

std::uint16_t ReadUInt16(std::int64_t index) {
  return ByteReader(ExifModule.LastExifRefd, ExifModule.MotorolaOrder).U16(index);
}

std::int32_t ReadUInt32(std::int64_t index) {
  return ByteReader(ExifModule.LastExifRefd, ExifModule.MotorolaOrder).S32(index);
}

void DecodeDirectory(std::int64_t start, std::int64_t base, std::int64_t length,
                     std::span<const TTagTable> table) {
  subDirectoryEntriesLeft = kMaxSubDirectoryEntries;
  DecodeDirectoryAt(start, base, length, table, 0);
}

bool ProcessFile(const std::string& fileName) {
  ImageInfo.Init();
  ImageInfo.ClearSections();
  ImageInfo.SetFileInfo(fileName);
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) return false;
  std::ifstream file(fileName, std::ios::in | std::ios::binary);
  return ScanPicture(fileName, file);
}

bool ProcessMemory(const std::string& fileName, std::string_view bytes) {
  ImageInfo.Init();
  ImageInfo.ClearSections();
  ImageInfo.FileName = fileName;
  ImageInfo.FileSize = ClampedSize(bytes.size());
  MemoryBuffer buffer(bytes);
  std::istream stream(&buffer);
  return ScanPicture(fileName, stream);
}

}  // namespace framara
