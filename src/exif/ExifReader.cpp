#include "exif/ExifReader.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <streambuf>

#include "common/ByteOrder.h"
#include "exif/ExifPayload.h"
#include "exif/ExifValues.h"
#include "exif/MakerNotes.h"

namespace framara {

namespace {

// The first directory is depth 0. Well-formed data goes two levels deeper (Exif, then
// Interoperability); one more level is tolerated, anything deeper is not followed, so that
// offsets that loop back cannot recurse without end.
constexpr int kMaxSubDirectoryDepth = 3;
// Sub-directories may point at each other many times over; their entries in one scan are
// limited so that such data cannot make the listing grow without bound.
constexpr int kMaxSubDirectoryEntries = 8192;

constexpr std::size_t kTiffDataLength = 2042;
constexpr std::int64_t kJpegBase = 8;
constexpr std::int64_t kTiffBase = -8;

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kApp0 = 0xE0;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kApp13 = 0xED;
constexpr std::uint8_t kComment = 0xFE;
// A frame header holds the sample precision, the height and the width, then the components.
constexpr std::size_t kFrameSizeBytes = 5;

// SOF0 to SOF15 but DHT (0xC4), JPG (0xC8) and DAC (0xCC), which share the range.
bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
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
  // Passes over up to `count` bytes; false when the file ends first.
  bool Skip(std::size_t count) {
    stream_.ignore(static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(stream_.gcount()) == count;
  }
  std::string ExactBytes(std::size_t count) {
    std::string bytes = Bytes(count);
    if (bytes.size() != count) throw ExifDataError{};
    return bytes;
  }

 private:
  std::istream& stream_;
};

std::int32_t RoundedNumber(const DirectoryEntry& entry) {
  // In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2.
  const double rounded = std::nearbyint(EntryNumber(entry));
  // A count that no 32-bit field can hold is as malformed as a zero denominator.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    // NaN fails both comparisons, so the negated test rejects it as well.
    throw ExifDataError{};
  }
  return static_cast<std::int32_t>(rounded);
}

std::string TrimmedText(const DirectoryEntry& entry) {
  return std::string(TrimControls(TextBytes(entry)));
}

// The capacity counts bytes, not characters; a shorter text is kept whole.
std::string Cut(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity));
}

// Millimetres per focal-plane resolution unit; an unknown unit keeps the value stored before.
void StoreFocalPlaneUnit(std::int32_t unit, double& millimetres) {
  switch (unit) {
    case 1:
      millimetres = 25.4;
      break;
    case 2:
      millimetres = 1000.0;
      break;
    case 3:
      millimetres = 10.0;
      break;
    case 4:
      millimetres = 1.0;
      break;
    case 5:
      millimetres = 0.001;
      break;
    default:
      break;
  }
}

// One scan of one file, writing into the scanner's record and state.
class ScanPass {
 public:
  ScanPass(ExifRecord& record, ExifScanState& state) : record_(record), state_(state) {}

  // Everything of the scan after the file information, for a file already open. Errors end
  // the scan as "Illegal Exif construction".
  bool Scan(std::istream& stream) {
    try {
      record_.ErrorText = kNotExifFile;
      if (!stream) throw ExifDataError{};
      ScanInput input(stream);
      const std::string start = input.ExactBytes(2);
      state_.Kind = KindOfStart(start, input);
      bool read = false;
      if (state_.Kind == PictureKind::Jpeg) read = WalkJpegSegments(input);
      if (state_.Kind == PictureKind::Tiff) read = ReadTiffHeader(input, start);
      if (!read) return false;
      record_.ErrorText = kNoError;
      record_.MakerNoteDecoded = ListMakerNote(record_, state_);
      return true;
    } catch (...) {
      record_.ErrorText = kIllegalExif;
      return false;
    }
  }

 private:
  // The kind of file that begins with `start`; a TIFF byte order is checked against the
  // number 42 that follows it.
  static PictureKind KindOfStart(std::string_view start, ScanInput& input) {
    if (start == "\xFF\xD8") return PictureKind::Jpeg;
    if (start != "II" && start != "MM") return PictureKind::None;
    const std::string magic = input.Bytes(2);
    return magic == (start == "II" ? std::string_view("*\0", 2) : std::string_view("\0*", 2))
               ? PictureKind::Tiff
               : PictureKind::None;
  }

  // Walks the segments after the start of image up to the picture data. The first APP1 that
  // carries the Exif header is decoded, wherever it stands; the frame header gives the size.
  bool WalkJpegSegments(ScanInput& input) {
    while (true) {
      std::uint8_t marker = input.Byte();
      while (marker == 0xFF) marker = input.Byte();
      if (marker == kEndOfImage) break;
      const std::int32_t number = ++state_.SegmentCount;
      const std::string length = input.ExactBytes(2);
      const std::int32_t size = ByteReader(length, ByteOrder::Big).U16(0);
      if (size < 2) throw ExifDataError{};
      const std::size_t payloadSize = static_cast<std::size_t>(size - 2);
      const bool wanted = (marker == kApp1 && state_.ExifSegment < 0) || IsFrameHeader(marker);
      if (!wanted) {
        if (!input.Skip(payloadSize)) return true;
      } else {
        const std::string payload = input.Bytes(payloadSize);
        if (payload.size() != payloadSize) return true;
        if (marker == kApp1 && payload.starts_with(kExifPayloadHeader)) {
          state_.ExifSegment = number;
          DecodeExifSegment(length + payload);
        } else if (IsFrameHeader(marker)) {
          StoreFrameSize(payload);
        }
      }
      if (marker == kStartOfScan) break;
      if (marker == kApp0) state_.HeaderSegment = number;
      if (marker == kApp13) state_.IPTCSegment = number;
      if (marker == kComment) state_.CommentSegment = number;
    }
    return state_.ExifSegment >= 0 || state_.CommentSegment >= 0 || state_.IPTCSegment >= 0;
  }

  // The size of the first frame header; a height of 0 (given later in the file) stays unknown.
  void StoreFrameSize(std::string_view payload) {
    if (record_.PixelWidth != kNoCount || payload.size() < kFrameSizeBytes) return;
    const ByteReader header(payload, ByteOrder::Big);
    const std::int32_t height = header.U16(1);
    const std::int32_t width = header.U16(3);
    if (width > 0) record_.PixelWidth = width;
    if (width > 0 && height > 0) record_.PixelHeight = height;
  }

  // The TIFF path after the byte order and the number 42: the first directory's offset is not
  // read, the next bytes are the data, whose index i holds file offset i + 8.
  bool ReadTiffHeader(ScanInput& input, std::string_view order) {
    input.ExactBytes(4);
    state_.ExifSegment = 1;
    record_.TagListing.clear();
    state_.ExifData = input.ExactBytes(kTiffDataLength);
    state_.BigEndian = order == "MM";
    ResetFocalPlane();
    DecodeDirectory(0, kTiffBase, kTiffDataLength, ExifTagTable);
    ComputeCcdWidth();
    return true;
  }

  // Decodes the Exif APP1 whose length bytes and payload are `data`.
  void DecodeExifSegment(std::string data) {
    ResetFocalPlane();
    const ByteReader bytes(data, ByteOrder::Big);
    const std::string_view order = bytes.Substring(8, 2);
    if (order != "II" && order != "MM") {
      record_.ErrorText = "Invalid Exif alignment marker";
      return;
    }
    state_.BigEndian = order == "MM";
    record_.TagListing.clear();
    const std::int64_t length = static_cast<std::int64_t>(data.size()) - 6;
    state_.ExifData = std::move(data);
    DecodeDirectory(16, kJpegBase, length, ExifTagTable);
    ComputeCcdWidth();
  }

  // Clears the inputs of ComputeCcdWidth, so that a second Exif segment does not mix its values
  // with those of the first.
  void ResetFocalPlane() {
    state_.FocalPlaneXResolution = 0;
    state_.FocalPlaneUnit = 0;
    state_.ExifImageWidth = 0;
  }

  // Runs after the whole directory tree, since its three inputs come from separate tags. A width
  // of 3000 pixels, a unit of 10 mm and a resolution of 2000 give 15 mm. Without a resolution
  // CCDWidth keeps its value.
  void ComputeCcdWidth() {
    if (state_.FocalPlaneXResolution != 0) {
      record_.CCDWidth =
          state_.ExifImageWidth * state_.FocalPlaneUnit / state_.FocalPlaneXResolution;
    }
  }

  // Decodes the directory whose count is at `start` in ExifData; value offsets count from
  // `base`, `length` serves the size check. Follows the Exif, Interoperability and GPS
  // sub-directories. Raises ExifDataError when this directory itself is malformed.
  void DecodeDirectory(std::int64_t start, std::int64_t base, std::int64_t length,
                       std::span<const TagTableRow> table) {
    // One allowance is shared by all sub-directories below this directory, however often they are
    // visited.
    subDirectoryEntriesLeft_ = kMaxSubDirectoryEntries;
    DecodeDirectoryAt(start, base, length, table, 0);
  }

  void DecodeDirectoryAt(std::int64_t start, std::int64_t base, std::int64_t length,
                         std::span<const TagTableRow> table, int depth) {
    const ByteReader data(state_.ExifData, BigEndianIf(state_.BigEndian));
    const std::int64_t count = data.U16(start);
    if (start + 2 + 12 * count > base + length) record_.ErrorText = "Illegally sized directory";
    for (std::int64_t i = 0; i < count; ++i) {
      if (depth > 0 && subDirectoryEntriesLeft_-- <= 0) throw ExifDataError{};
      const DirectoryEntry entry = ReadDirectoryEntry(data, start + 2 + 12 * i, base);
      const TagTableRow* row = FindTag(table, entry.Tag);
      const std::string text = EntryText(entry, row, true);
      record_.TagListing += ListingLine(row != nullptr ? row->Name : "Unknown", text);
      if (row != nullptr) StoreValue(data, entry, base, length, depth);
    }
  }

  // A fault inside a sub-directory ends only that sub-directory.
  void DecodeSubDirectory(const ByteReader& data, const DirectoryEntry& entry, std::int64_t base,
                          std::int64_t length, std::span<const TagTableRow> table, int depth) {
    // The first directory is depth 0, so depths 0 to 3 are decoded and a deeper pointer is passed
    // over silently.
    if (depth >= kMaxSubDirectoryDepth) return;
    try {
      // The entry's value is an offset from base. What was listed and stored before a fault is
      // kept.
      DecodeDirectoryAt(base + data.S32(entry.ValueIndex), base, length, table, depth + 1);
    } catch (const ExifDataError&) {
    }
  }

  void StoreValue(const ByteReader& data, const DirectoryEntry& entry, std::int64_t base,
                  std::int64_t length, int depth) {
    switch (entry.Tag) {
      case 0x0100:
        if (IsTiffFirstDirectory(depth)) record_.PixelWidth = RoundedNumber(entry);
        break;
      case 0x0101:
        if (IsTiffFirstDirectory(depth)) record_.PixelHeight = RoundedNumber(entry);
        break;
      case 0x010F:
        record_.Make = Cut(TextBytes(entry), kMakeCapacity);
        break;
      case 0x0110:
        record_.Model = Cut(TextBytes(entry), kModelCapacity);
        break;
      case 0x0132:
      case 0x9003:
        record_.DateTime = Cut(TrimmedText(entry), kDateTimeCapacity);
        break;
      case 0x829A:
        record_.ExposureTime = EntryNumber(entry);
        break;
      case 0x829D:
        record_.FNumber = EntryNumber(entry);
        break;
      case 0x9201:
        if (record_.ExposureTime == -1.0) {
          record_.ExposureTime = 1.0 / std::pow(2.0, EntryNumber(entry));
        }
        break;
      case 0x9202:
      case 0x9205:
        if (record_.FNumber == 0.0) record_.FNumber = std::pow(2.0, EntryNumber(entry) / 2);
        break;
      case 0x9206:
        record_.SubjectDistance = EntryNumber(entry);
        break;
      case 0x9209:
        record_.Flash = RoundedNumber(entry);
        break;
      case 0x920A:
        record_.FocalLength = EntryNumber(entry);
        break;
      case 0x927C:
        record_.MakerNote = std::string(entry.Value);
        state_.MakerNoteIndex = entry.ValueIndex;
        break;
      case 0x9286:
        record_.UserComment = UserCommentText(entry);
        break;
      case 0xA002:
        record_.Width = state_.ExifImageWidth = RoundedNumber(entry);
        break;
      case 0xA003:
        record_.Height = RoundedNumber(entry);
        break;
      case 0xA20E:
        state_.FocalPlaneXResolution = EntryNumber(entry);
        break;
      case 0xA210:
        StoreFocalPlaneUnit(RoundedNumber(entry), state_.FocalPlaneUnit);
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

  // The first directory of a TIFF file describes the picture itself; that of a JPEG's Exif
  // data may describe anything.
  bool IsTiffFirstDirectory(int depth) const {
    return depth == 0 && state_.Kind == PictureKind::Tiff;
  }

  ExifRecord& record_;
  ExifScanState& state_;
  // Reset by DecodeDirectory and counted down across the recursion.
  int subDirectoryEntriesLeft_ = 0;
};

// A read-only stream over bytes held elsewhere.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string_view bytes) {
    // setg wants a non-const pointer, but the buffer only has a read area, so the bytes are not
    // written to. They must outlive the buffer. With underflow not overridden, reading past them
    // gives the end of the stream.
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
};

// A size of 3 GiB becomes 2147483647 instead of wrapping to a negative number.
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
  // tm counts years from 1900 and months from 0. The local date is used as a plain calendar date,
  // so clock changes do not disturb the day count.
  const sys_days date =
      year_month_day(year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                     day(static_cast<unsigned>(local.tm_mday)));
  const sys_days origin = year_month_day(year(1899), December, day(30));
  const double secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  // Noon on 1 January 1900 gives 2.5.
  return static_cast<double>((date - origin).count()) + secondsOfDay / 86400.0;
}

}  // namespace

void ExifRecord::SetFileInfo(const std::string& fileName) {
  // The error_code overloads report failure without throwing. A missing file leaves the fields
  // untouched; a date or size that cannot be read becomes 0.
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

bool ExifScanner::ProcessFile(const std::string& fileName) {
  record_ = ExifRecord();
  state_ = ExifScanState();
  record_.SetFileInfo(fileName);
  // A FIFO or a device is never opened: opening a FIFO would wait for a writer. A folder is
  // opened and fails as unreadable data.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(fileName, error);
  if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status)) {
    return false;
  }
  std::ifstream file(fileName, std::ios::in | std::ios::binary);
  return ScanPass(record_, state_).Scan(file);
}

bool ExifScanner::ProcessStream(const std::string& fileName, std::istream& stream) {
  record_ = ExifRecord();
  state_ = ExifScanState();
  record_.SetFileInfo(fileName);
  return ScanPass(record_, state_).Scan(stream);
}

bool ExifScanner::ProcessMemory(const std::string& fileName, std::string_view bytes) {
  record_ = ExifRecord();
  state_ = ExifScanState();
  record_.FileName = fileName;
  record_.FileSize = ClampedSize(bytes.size());
  MemoryBuffer buffer(bytes);
  std::istream stream(&buffer);
  return ScanPass(record_, state_).Scan(stream);
}

namespace {

ExifScan ScanResult(ExifScanner& scanner, bool read) {
  return {read, scanner.TakeRecord(), scanner.State().Kind};
}

}  // namespace

ExifScan ScanExifFile(const std::string& path) {
  ExifScanner scanner;
  return ScanResult(scanner, scanner.ProcessFile(path));
}

ExifScan ScanExifStream(const std::string& fileName, std::istream& stream) {
  ExifScanner scanner;
  return ScanResult(scanner, scanner.ProcessStream(fileName, stream));
}

ExifScan ScanExifMemory(const std::string& fileName, std::string_view bytes) {
  ExifScanner scanner;
  return ScanResult(scanner, scanner.ProcessMemory(fileName, bytes));
}

}  // namespace framara
