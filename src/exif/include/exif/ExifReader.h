#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "exif/ExifTags.h"

namespace framara {

// Capacities of the fixed-size texts of TImageInfo; longer values are cut.
inline constexpr std::size_t kMakeCapacity = 32;
inline constexpr std::size_t kModelCapacity = 40;
inline constexpr std::size_t kDateTimeCapacity = 20;

// What one scan found in a picture file.
class TImageInfo {
 public:
  std::string FileName;
  double FileDate = 0;  // last write, local time, in days since 30 December 1899
  std::int32_t FileSize = -1;
  std::string Make;      // at most kMakeCapacity bytes, zero bytes kept
  std::string Model;     // at most kModelCapacity bytes, zero bytes kept
  std::string DateTime;  // at most kDateTimeCapacity bytes, zero bytes kept
  std::int32_t Height = -1;
  std::int32_t Width = -1;
  std::int32_t Flash = -1;
  double FocalLength = -1.0;
  double ExposureTime = -1.0;
  double FNumber = -1.0;
  double SubjectDistance = -1.0;
  double CCDWidth = -1.0;
  std::string ErrorText = "<none>";
  std::string MakerNote;
  std::string UserComment;
  std::string TagListing;
  std::string MakerNoteListing;
  bool MakerNoteDecoded = false;
  std::string MakerName;

  void Init() { *this = TImageInfo(); }
  void ClearSections();
  // Sets FileName, FileDate and FileSize when a file of that name exists.
  void SetFileInfo(const std::string& fileName);
};

// One stored JPEG segment: its two length bytes and its payload.
struct tSection {
  std::string data;
  std::uint8_t marker = 0;
  std::int32_t size = 0;
};

// The reader's state, kept from one scan to the next; every scan overwrites it.
struct TExifModule {
  std::array<tSection, 21> sections;  // slot n (1 to 21) is sections[n - 1]
  std::int32_t SectionCnt = 0;
  std::int32_t ExifSegment = -1;
  std::int32_t CommentSegment = -1;
  std::int32_t IPTCSegment = -1;
  std::int32_t HeaderSegment = -1;
  bool MotorolaOrder = false;
  std::string LastExifRefd;  // the data that the directory decoding reads
  bool TiffFmt = false;
  std::int64_t MakerOffset = 0;  // index of the maker note in LastExifRefd
  double FocalplaneXRes = 0;
  double FocalplaneUnits = 0;
  std::int32_t ExifImageWidth = 0;

  tSection& Slot(std::int32_t number) { return sections[static_cast<std::size_t>(number - 1)]; }
};

inline constexpr std::string_view validHeader{"Exif\0", 5};

// Error texts of the scan.
inline constexpr std::string_view kNoError = "<none>";
inline constexpr std::string_view kNotExifFile = "Not an EXIF file";
inline constexpr std::string_view kIllegalExif = "Illegal Exif construction";

extern TImageInfo ImageInfo;
extern TExifModule ExifModule;

// Scans the picture file: JPEG for ".jpg" and ".jpeg", TIFF for ".tif" and ".tiff" (in any
// letter case). True when metadata was read; otherwise ImageInfo.ErrorText tells why. Never
// throws; reads only the segments before the image data.
bool ProcessFile(const std::string& fileName);
// The same scan of a file's bytes held in memory; the name chooses the path and FileSize is
// the byte count.
bool ProcessMemory(const std::string& fileName, std::string_view bytes);

// Decodes the directory whose count is at `start` in LastExifRefd; value offsets count from
// `base`, `length` serves the size check. Follows the Exif, Interoperability and GPS
// sub-directories. Raises ExifDataError when this directory itself is malformed.
void DecodeDirectory(std::int64_t start, std::int64_t base, std::int64_t length,
                     std::span<const TTagTable> table);
// Two or four bytes of LastExifRefd in the current byte order.
std::uint16_t ReadUInt16(std::int64_t index);
std::int32_t ReadUInt32(std::int64_t index);

}  // namespace framara
